// Windows-1252 text in the widgets: the dialogs' fields hold Qt strings, the rules work on
// 8-bit text.
#pragma once

#include <string>

#include <QString>
#include <QValidator>

namespace corvedit {

// Each character's Windows-1252 code; a character the code page lacks becomes "?".
std::string ToWindows1252(const QString& text);
QString FromWindows1252(const std::string& text);

// Refuses characters the code page lacks, so that a field's text always has its 8-bit form.
class Windows1252Validator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

}  // namespace corvedit
