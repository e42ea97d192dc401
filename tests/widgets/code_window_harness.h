// A Code window over a small LoROM image, with a scripted host and the frame's actions faked,
// for the widget tests of the Code view.
#pragma once

#include <QImage>
#include <QPointer>
#include <QtTest>
#include <initializer_list>
#include <memory>

#include "code_fake_actions.h"
#include "codeview/code_window.h"
#include "corvo.h"
#include "engine_state.h"
#include "fake_host.h"
#include "model/app_state.h"
#include "painted.h"

namespace corvedit {

struct CodeWindowHarness {
  AppState app;
  corvedit::testing::FakeHost host;
  CodeFakeActions actions;
  QPointer<CodeWindow> window;

  // Engine state as at program start, LoROM, and an image of NOPs.
  explicit CodeWindowHarness(uint32_t size = 0x20000) {
    corvedit::testing::ResetEngineState(0x20);
    app.rom.RomImage.assign(size, 0xEA);
    app.rom.RomSize = size;
    ResetViews(app);
  }
  ~CodeWindowHarness() {
    delete window.data();
    ClearLabelsAndNotes();
  }

  void Put(uint32_t offset, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) app.rom.RomImage.at(offset++) = b;
  }

  // Opens the window as the frame does and waits until it is shown.
  CodeWindow* Open() {
    window = new CodeWindow(app.code, app.rom, host, actions, nullptr);
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) return nullptr;
    return window;
  }

  // Closes it as the user does; the window is deleted on close.
  void Close() { testing::CloseAsTheUserDoes(window); }

  // The listing as painted, without the window's background or children.
  QImage Painted() const { return testing::Painted(window); }
};

// Pixels of text drawn in the hover blue (antialiased edges included) within a strip.
inline int BluePixels(const QImage& image, QRect strip) {
  int count = 0;
  for (int y = strip.top(); y <= strip.bottom(); ++y)
    for (int x = strip.left(); x <= strip.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.blue() > 200 && c.red() < 150 && c.green() < 150) ++count;
    }
  return count;
}

// Pixels of dark text (black, antialiased) within a strip.
inline int DarkPixels(const QImage& image, QRect strip) {
  int count = 0;
  for (int y = strip.top(); y <= strip.bottom(); ++y)
    for (int x = strip.left(); x <= strip.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() < 100 && c.green() < 100 && c.blue() < 100) ++count;
    }
  return count;
}

}  // namespace corvedit
