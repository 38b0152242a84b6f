// SPDX-License-Identifier: GPL-3.0-or-later
// Texts keep the fonts their layouts give them whatever fonts the desktop
// sets: a platform theme can set a font for the whole application and one
// for each class of control, and the windows, laid out in twips, fit their
// captions only in their own fonts.

#include "browser/fakeengine.h"
#include "browser/form19.h"
#include "support/program.h"
#include "ui/controls.h"
#include "ui/window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QtTest>

namespace {

FakeEngine engine;

// A large, bold, italic serif font, as a desktop set to large text might give.
QFont desktopFont() {
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPointSizeF(20);
    f.setBold(true);
    f.setItalic(true);
    return f;
}

// Sets the desktop's fonts as a platform theme does: the application's font,
// then one for each class of control.
void setDesktopFonts() {
    QApplication::setFont(desktopFont());
    for (const char* cls : {"QPushButton", "QAbstractButton", "QLabel", "QLineEdit", "QAbstractItemView",
                            "QListView", "QListWidget", "QComboBox", "QGroupBox", "QWidget", "QTextEdit"})
        QApplication::setFont(desktopFont(), cls);
}

} // namespace

class TestFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        startProgramForTests();
        ui::WindowRegistry::instance().registerForm("Form19", [] { return new browser::Form19(engine); });
    }
    void cleanup() {
        resetProgram();
        QApplication::setFont(ui::defaultFont()); // also forgets the class fonts
    }

    // As at the program's start (main below), the font configuration was read
    // on a thread of its own before the application object was made, and
    // setting the stand-in fonts up waited for it.
    void fontConfigurationIsReadAhead() {
#ifndef GRX_FONTCONFIG
        QSKIP("the toolkit draws its fonts without fontconfig here");
#endif
        QVERIFY(ui::fontConfigurationReadAhead());
    }

    void controlsKeepTheirLayoutFonts_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addColumn<qreal>("points");
        QTest::newRow("main window button") << "Form1"
                                            << "Command1"
                                            << "Arial" << 8.25;
        QTest::newRow("main window frame") << "Form1"
                                           << "Frame1"
                                           << "Arial" << 12.0;
        QTest::newRow("main window label") << "Form1"
                                           << "Label1"
                                           << "Arial" << 11.25;
        QTest::newRow("Other Menu Referees") << "Form7"
                                             << "Command1"
                                             << "MS Sans Serif" << 8.25;
        QTest::newRow("Gimmicks Save Gimmick") << "Form5"
                                               << "Command1"
                                               << "MS Sans Serif" << 8.25;
        QTest::newRow("Gimmicks name box") << "Form5"
                                           << "Text1"
                                           << "MS Sans Serif" << 8.25;
        QTest::newRow("Singles Match VS") << "Form12"
                                          << "Label1"
                                          << "MS Sans Serif" << 12.0;
        QTest::newRow("Singles Match list") << "Form12"
                                            << "File1"
                                            << "MS Sans Serif" << 8.25;
    }

    void controlsKeepTheirLayoutFonts() {
        QFETCH(QString, form);
        QFETCH(QString, name);
        QFETCH(QString, family);
        QFETCH(qreal, points);
        setDesktopFonts();
        ui::Window* w = ui::openForm(form);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        CONTROL(QWidget, c, w, name);
        QCOMPARE(c->font().family(), family);
        QCOMPARE(c->font().pointSizeF(), points);
        QVERIFY(!c->font().bold());
        QVERIFY(!c->font().italic());
    }

    // The Windows families the layouts name are drawn in themselves where the
    // system has them, as Windows does, and elsewhere (fontconfig's Linux, or
    // a font folder of Liberation and DejaVu only) in the metric-compatible
    // Liberation Sans, in the style asked for, as that font itself would be.
    void windowsFamiliesAreDrawnInThemselvesOrTheirStandIn_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        for (const char* family : {"Arial", "MS Sans Serif", "Microsoft Sans Serif"}) {
            QTest::addRow("%s", family) << QString(family) << false << false;
            QTest::addRow("%s bold", family) << QString(family) << true << false;
            QTest::addRow("%s bold italic", family) << QString(family) << true << true;
        }
    }

    void windowsFamiliesAreDrawnInThemselvesOrTheirStandIn() {
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        const auto styled = [&](const QString& name) {
            QFont f = ui::font(name, 12);
            f.setBold(bold);
            f.setItalic(italic);
            return f;
        };
        const QFont asked = styled(family);
        QCOMPARE(asked.family(), family);
        const QFontInfo drawn(asked);
        QCOMPARE(drawn.bold(), bold);
        QCOMPARE(drawn.italic(), italic);
        // The toolkit's own list of the system's fonts says which case holds.
        if (QFontDatabase::hasFamily(family)) {
            QCOMPARE(drawn.family(), family);
            return;
        }
        const QFont standIn = styled("Liberation Sans");
        QCOMPARE(drawn.family(), QString("Liberation Sans"));
        QCOMPARE(drawn.pixelSize(), QFontInfo(standIn).pixelSize());
        const QString text = "Run and Save Match 0123456789";
        QCOMPARE(QFontMetrics(asked).horizontalAdvance(text), QFontMetrics(standIn).horizontalAdvance(text));
        QCOMPARE(QFontMetrics(asked).height(), QFontMetrics(standIn).height());
    }

    // No control of any window takes anything from the desktop's fonts.
    void noWindowTakesTheDesktopFont() {
        setDesktopFonts();
        const QFont desktop = desktopFont();
        for (int n = 1; n <= 19; ++n) {
            ui::Window* w = ui::openForm(QStringLiteral("Form%1").arg(n));
            QVERIFY(w);
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QList<QWidget*> widgets = w->findChildren<QWidget*>();
            widgets.prepend(w);
            for (QWidget* c : widgets) {
                const QFont f = c->font();
                const QString where = w->objectName() + "/" + c->objectName() + " (" +
                                      c->metaObject()->className() + "): " + f.toString();
                QVERIFY2(f.family() != desktop.family(), qPrintable(where));
                QVERIFY2(f.pointSizeF() != desktop.pointSizeF(), qPrintable(where));
                QVERIFY2(!f.bold() && !f.italic(), qPrintable(where));
            }
        }
    }
};

int main(int argc, char* argv[]) {
    ui::readFontConfigurationAhead();
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true); // as QTEST_MAIN does
    TestFonts test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_fonts.moc"
