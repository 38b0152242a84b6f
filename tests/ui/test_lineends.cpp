// SPDX-License-Identifier: GPL-3.0-or-later
// A text box and the input box hold one line: every line end that reaches
// them, pasted, dropped or set by the program, becomes one blank, so what a
// box shows is what a save writes and every field reads back in its place.

#include "records/recordfile.h"
#include "support/program.h"
#include "support/realboxes.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/window.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QtTest>

namespace {

const QString kLineSeparator(QChar(0x2028));
const QString kParagraphSeparator(QChar(0x2029));
const QString kNextLine(QChar(0x85));

void paste(QLineEdit* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

void drop(QLineEdit* box, const QString& text) {
    QMimeData mime;
    mime.setText(text);
    const QPointF at = box->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &dropped);
}

// Puts `text` into an empty box by the way a row names.
void put(QLineEdit* box, const QString& how, const QString& text) {
    if (how == "paste")
        paste(box, text);
    else if (how == "drop")
        drop(box, text);
    else
        box->setText(text);
}

} // namespace

class TestLineEnds : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startProgramForTests(); }
    void cleanup() { resetProgram(); }

    void aTextBoxHoldsOneLine_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("held");
        const QList<std::tuple<const char*, QString, QString>> cases{
            {"LF", "line1\nline2", "line1 line2"},
            {"CR", "line1\rline2", "line1 line2"},
            {"CR LF is one line end", "line1\r\nline2", "line1 line2"},
            {"LF CR is two", "a\n\rb", "a  b"},
            {"LF, CR, CR LF", "line1\nline2\rline3\r\n", "line1 line2 line3 "},
            {"an empty line", "a\r\n\r\nb", "a  b"},
            {"line separator", "a" + kLineSeparator + "b", "a b"},
            {"paragraph separator", "a" + kParagraphSeparator + "b", "a b"},
            {"next line", "a" + kNextLine + "b", "a b"},
            {"VT and FF", "a\vb\fc", "a b c"},
            {"other control characters", QString("a") + QChar(0) + "b" + QChar(0x1b) + "c", "a b c"},
            {"Tab stays", "a\tb", "a\tb"},
            {"one line stays", " Sting, Jr. \"the\" ", " Sting, Jr. \"the\" "},
        };
        for (const char* how : {"paste", "drop", "setText"})
            for (const auto& [name, text, held] : cases)
                QTest::newRow(QByteArray(how).append(": ").append(name).constData())
                    << QString(how) << text << held;
    }
    void aTextBoxHoldsOneLine() {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, held);
        QWidget window;
        QLineEdit* box = ui::textBox(&window, "Text1", "", {0, 0, 3000, 285});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        put(box, how, text);
        QCOMPARE(box->text(), held);
        QCOMPARE(box->displayText(), held);
    }

    // A paste into the middle of a text lands there, and the cursor ends up
    // right after it.
    void aPasteInTheMiddle() {
        QWidget window;
        QLineEdit* box = ui::textBox(&window, "Text1", "Ric Flair", {0, 0, 3000, 285});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        box->setCursorPosition(4);
        paste(box, "\"Nature\r\nBoy\"\r\n");
        QCOMPARE(box->text(), QString("Ric \"Nature Boy\" Flair"));
        QCOMPARE(box->cursorPosition(), 17);
    }

    // Ctrl+V into each box of a real editor window, then its save: the
    // record on disk has one line per field, and reads back with every field
    // in place and as the box showed it.
    void pastedFieldsAreSavedInPlace() {
        WorkDir dir;
        ui::Window* w = ui::openForm("Form4");
        QVERIFY(w && QTest::qWaitForWindowExposed(w));
        const QStringList pasted{"line1\nline2\rline3", "Figure\r\nFour", "Char" + kLineSeparator + "lotte",
                                 "6'" + kParagraphSeparator + "1\"", "\r\n250 lbs\r\n"};
        const QStringList shown{"line1 line2 line3", "Figure Four", "Char lotte", "6' 1\"", " 250 lbs "};
        for (int i = 0; i < pasted.size(); ++i) {
            CONTROL(QLineEdit, box, w, QString("Text%1").arg(i + 1));
            box->selectAll();
            paste(box, pasted[i]);
            QCOMPARE(box->text(), shown[i]);
        }
        ScriptedDialogs dialogs;
        dialogs.answer("1").answer("pasted");
        clickButton(w, "Command1");
        VERIFY_DIALOGS_DONE(dialogs);
        QCOMPARE(dialogs.messages(), QStringList{"Your Wrestler is Saved"});
        QCOMPARE(dir.read("pasted.wre"), (shown.join("\r\n") + "\r\n").toLatin1());
        const records::ReadResult back = records::readFields("pasted.wre", 5);
        QCOMPARE(back.value.read, 5);
        // The field rule drops a field's leading blanks.
        QCOMPARE(back.value.fields, (QStringList{shown[0], shown[1], shown[2], shown[3], "250 lbs "}));
    }

    // The real input box holds one line too: a file name pasted with line
    // ends names the file the box showed.
    void theInputBoxHoldsOneLine_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("paste") << "paste";
        QTest::newRow("drop") << "drop";
    }
    void theInputBoxHoldsOneLine() {
        QFETCH(QString, how);
        WorkDir dir;
        ui::Window* w = ui::openForm("Form4");
        QVERIFY(w && QTest::qWaitForWindowExposed(w));
        QString shown;
        RealBoxes boxes;
        boxes.then(RealBoxes::type("1"))
            .then([&](QWidget* box) {
                auto* field = box->findChild<QLineEdit*>();
                QVERIFY(field);
                put(field, how, "main\r\nevent\n");
                shown = field->displayText();
                QTest::keyClick(field, Qt::Key_Return);
            })
            .then(RealBoxes::pressReturn());
        clickButton(w, "Command1");
        VERIFY_BOXES_DONE(boxes);
        QCOMPARE(shown, QString("main event "));
        QCOMPARE(dir.files(), QStringList{"main event .wre"});
        QCOMPARE(dir.read("main event .wre"),
                 QByteArray("Name\r\nFinisher\r\nHometown\r\nHeight\r\nWeight\r\n"));
    }
};

QTEST_MAIN(TestLineEnds)
#include "test_lineends.moc"
