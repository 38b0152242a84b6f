// SPDX-License-Identifier: GPL-3.0-or-later
// The editors' shared pieces: the numbered prompt's two comparisons, with the
// question the user sees, and the reporting of a failed file operation.

#include "records/editors/editorkit.h"
#include "support/scripteddialogs.h"

#include <QtTest>

using records::Answer;
using records::Comparison;

// Lets an Answer travel inside a QVariant, which is how Qt Test carries the Answer columns from
// the data table to QFETCH.
Q_DECLARE_METATYPE(records::Answer)

class TestEditorKit : public QObject {
    Q_OBJECT

private slots:
    // Compared as text, only the exact strings "1" and "2" count, so a single blank turns " 1"
    // into Other. Compared as a number, the value decides: "1e0" and "+1" are both One, while "-2"
    // is a number that is neither choice. Only the number comparison tells a word or Cancel
    // (NotANumber) from a wrong number (Other).
    void numberedPromptComparesTheAnswer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<Answer>("asText");
        QTest::addColumn<Answer>("asNumber");
        QTest::newRow("1") << "1" << Answer::One << Answer::One;
        QTest::newRow("leading blank") << " 1" << Answer::Other << Answer::One;
        QTest::newRow("trailing blank") << "1 " << Answer::Other << Answer::One;
        QTest::newRow("leading zero") << "01" << Answer::Other << Answer::One;
        QTest::newRow("decimal") << "1.0" << Answer::Other << Answer::One;
        QTest::newRow("exponent") << "1e0" << Answer::Other << Answer::One;
        QTest::newRow("plus") << "+1" << Answer::Other << Answer::One;
        QTest::newRow("2") << "2" << Answer::Two << Answer::Two;
        QTest::newRow("3") << "3" << Answer::Other << Answer::Other;
        QTest::newRow("minus two") << "-2" << Answer::Other << Answer::Other;
        QTest::newRow("word") << "yes" << Answer::Other << Answer::NotANumber;
        QTest::newRow("Cancel") << "" << Answer::Other << Answer::NotANumber;
    }

    void numberedPromptComparesTheAnswer() {
        QFETCH(QString, answer);
        QFETCH(Answer, asText);
        QFETCH(Answer, asNumber);
        const QString question = "Are you sure? Yes(1), No(2)";
        for (const auto& [comparison, expected] :
             {std::pair{Comparison::AsText, asText}, std::pair{Comparison::AsNumber, asNumber}}) {
            // Each comparison gets its own dialogs and its own queued answer, so the log must hold
            // exactly one question each time.
            ScriptedDialogs dialogs;
            dialogs.answer(answer);
            QCOMPARE(records::numberedPrompt(question, comparison), expected);
            QCOMPARE(dialogs.log(), QStringList{"input: " + question});
            VERIFY_DIALOGS_DONE(dialogs);
        }
    }

    // A default Result is a success and shows nothing. The log is read once after both calls, so
    // its single entry also proves the first call was silent.
    void succeededShowsOnlyAFailure() {
        ScriptedDialogs dialogs;
        QVERIFY(records::succeeded(records::Result{}));
        QVERIFY(!records::succeeded(records::Result::failure("Cannot write file \"x.ref\": denied")));
        QCOMPARE(dialogs.log(), QStringList{"message: Cannot write file \"x.ref\": denied"});
    }
};

QTEST_MAIN(TestEditorKit)
#include "test_editorkit.moc"
