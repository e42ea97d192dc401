/*
 * Tests the tree window that a project opens over its ROM. Make builds each window with two
 * callbacks: one records every command the window sends, and the other counts close requests and
 * returns m_closes as the project's answer. Double-clicks, Enter and Return on the tree are
 * checked against the command values they send, in order. A single fixture object runs every slot,
 * so init resets all three fields first.
 */
#include <QTreeWidget>
#include <QtTest>

#include "shell/project_window.h"

using namespace corvedit;

class ProjectWindowTest : public QObject {
  Q_OBJECT

 private:
  // Each Command the window sends, stored as an int in the order sent.
  QList<int> m_sent;
  int m_closed = 0;
  bool m_closes = true;  // what the project's closing answers

  // Both lambdas capture this, so the window must not outlive the fixture. The wait for activation
  // lets key clicks reach the tree; if it times out, the test only warns.
  std::unique_ptr<ProjectWindow> Make(const char* romName) {
    auto window = std::make_unique<ProjectWindow>(
        romName, [this](Command c) { m_sent << int(c); }, [this] {
          ++m_closed;
          return m_closes;
        },
        nullptr);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) qWarning("project window not active");
    return window;
  }

  // A single click comes first, so the item is current when the double-click arrives.
  void DoubleClick(ProjectWindow& window, QTreeWidgetItem* item) {
    QTreeWidget* tree = window.Tree();
    QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
  }

 private slots:
  void init() {
    m_sent.clear();
    m_closed = 0;
    m_closes = true;
  }

  void geometryAndTitle() {
    auto window = Make("game.smc");
    QCOMPARE(window->windowTitle(), QString("Project Window"));
    QCOMPARE(window->size(), QSize(200, 125));
  }

  void doubleClickRoutesByItemText() {
    auto window = Make("game.smc");
    QTreeWidgetItem* root = window->Tree()->topLevelItem(0);
    DoubleClick(*window, root->child(0));
    DoubleClick(*window, root->child(1));
    DoubleClick(*window, root);
    // The root's first child, its second child and the root itself send 115, 116 and 114.
    QCOMPARE(m_sent, (QList<int>{115, 116, 114}));
  }

  void enterRoutesTheSelectedItem() {
    auto window = Make("game.smc");
    QTreeWidget* tree = window->Tree();
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    QTest::keyClick(tree, Qt::Key_Return);
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    QTest::keyClick(tree, Qt::Key_Enter);
    QCOMPARE(m_sent, (QList<int>{116, 115}));
  }

  void noSelectionGivesRomInfo() {
    auto window = Make("game.smc");
    QTreeWidget* tree = window->Tree();
    tree->clearSelection();
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Return);
    // A double-click below the items selects nothing.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, QPoint(10, tree->viewport()->height() - 3));
    QCOMPARE(m_sent, (QList<int>{114, 114}));
  }

  // A click on empty space clears Qt's selection; the item last chosen still decides.
  void lastChosenItemDecidesOnEmptySpace() {
    auto window = Make("game.smc");
    QTreeWidget* tree = window->Tree();
    DoubleClick(*window, tree->topLevelItem(0)->child(0));
    // Three pixels above the bottom of the viewport lies below every item; the QVERIFY below
    // checks this.
    const QPoint below(10, tree->viewport()->height() - 3);
    QVERIFY(!tree->itemAt(below));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, below);
    QVERIFY(tree->selectedItems().isEmpty());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, below);
    QTest::keyClick(tree, Qt::Key_Return);
    // The first 115 comes from the double-click on the child, then the double-click on empty
    // space, then Return.
    QCOMPARE(m_sent, (QList<int>{115, 115, 115}));
  }

  void romNamedCodeOpensTheCodeView() {
    auto window = Make("Code");
    DoubleClick(*window, window->Tree()->topLevelItem(0));
    // The root of a ROM named "Code" sends 115, not the 114 it sends for "game.smc".
    QCOMPARE(m_sent, QList<int>{115});
  }

  void closeBoxClosesTheProject() {
    auto window = Make("game.smc");
    QVERIFY(window->close());
    QCOMPARE(m_closed, 1);
  }

  // The project stays open (Cancel at the question, or a save that failed): so does the window.
  void closeBoxRefusedKeepsTheWindow() {
    auto window = Make("game.smc");
    m_closes = false;
    // close reports false when the callback answers false, yet the callback still runs once.
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QCOMPARE(m_closed, 1);
  }
};

QTEST_MAIN(ProjectWindowTest)
#include "test_project_window.moc"
