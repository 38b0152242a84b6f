// SPDX-License-Identifier: GPL-3.0-or-later
// A write-up given ready to post: windows-1252 with CR LF in, UTF-8 out as
// plain text, BBCode or an HTML fragment, with names that hold accented
// letters and the characters each markup gives a meaning to.

#include "match/posting.h"

#include <QtTest>

namespace {

// A write-up as the match window writes it: "Peña" and "José <El> & [b]Rey"
// in windows-1252 (ñ is 0xF1, é is 0xE9), every line ended by CR LF.
const QByteArray kWriteUp = "\r\n"
                            "Singles Match\r\n"
                            "Pe\xF1"
                            "a vs Jos\xE9 <El> & [b]Rey\r\n"
                            "Rankings: 3 out of 5\r\n"
                            "\r\n"
                            "(Match Joined in Progress)\r\n"
                            "Jos\xE9 <El> & [b]Rey wins.\r\n";

} // namespace

class TestPosting : public QObject {
    Q_OBJECT

private slots:
    void formats_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<match::PostFormat>("format");
        QTest::addColumn<QByteArray>("posted");
        QTest::newRow("text") << kWriteUp << match::PostFormat::Text
                              << QByteArray("\n"
                                            "Singles Match\n"
                                            "Pe\xC3\xB1"
                                            "a vs Jos\xC3\xA9 <El> & [b]Rey\n"
                                            "Rankings: 3 out of 5\n"
                                            "\n"
                                            "(Match Joined in Progress)\n"
                                            "Jos\xC3\xA9 <El> & [b]Rey wins.\n");
        QTest::newRow("bbcode") << kWriteUp << match::PostFormat::BBCode
                                << QByteArray("\n"
                                              "[b]Singles Match[/b]\n"
                                              "Pe\xC3\xB1"
                                              "a vs Jos\xC3\xA9 <El> & [[i][/i]b]Rey\n"
                                              "Rankings: 3 out of 5\n"
                                              "\n"
                                              "(Match Joined in Progress)\n"
                                              "Jos\xC3\xA9 <El> & [[i][/i]b]Rey wins.\n");
        QTest::newRow("html") << kWriteUp << match::PostFormat::Html
                              << QByteArray("<p></p>\n"
                                            "<p><strong>Singles Match</strong></p>\n"
                                            "<p>Pe\xC3\xB1"
                                            "a vs Jos\xC3\xA9 &lt;El&gt; &amp; [b]Rey</p>\n"
                                            "<p>Rankings: 3 out of 5</p>\n"
                                            "<p></p>\n"
                                            "<p>(Match Joined in Progress)</p>\n"
                                            "<p>Jos\xC3\xA9 &lt;El&gt; &amp; [b]Rey wins.</p>\n");
        // A title only right after an empty line, as a write-up's head has it.
        QTest::newRow("hardcore title, no other line taken for one")
            << QByteArray("\r\nHardcore Match\r\nSingles Match\r\n") << match::PostFormat::BBCode
            << QByteArray("\n[b]Hardcore Match[/b]\nSingles Match\n");
        QTest::newRow("last line without a line end, LF alone")
            << QByteArray("one\ntwo") << match::PostFormat::Html << QByteArray("<p>one</p>\n<p>two</p>\n");
        QTest::newRow("empty file") << QByteArray() << match::PostFormat::Html << QByteArray();
        // The Euro sign is 0x80 in the code page; a quote needs no escape in text.
        QTest::newRow("code page's own letters, quotes")
            << QByteArray("\x80 5 \"Mr.\" O'Neil\r\n") << match::PostFormat::Text
            << QByteArray("\xE2\x82\xAC 5 \"Mr.\" O'Neil\n");
        // ESC would start a terminal command, 0x9D has no letter in the code page.
        QTest::newRow("control characters are shown, Tab kept")
            << QByteArray("a\x1B[2Jb\tc\x9D\r\n") << match::PostFormat::Text
            << QByteArray("a\xE2\x90\x9B[2Jb\tc\xEF\xBF\xBD\n");
    }

    void formats() {
        QFETCH(QByteArray, bytes);
        QFETCH(match::PostFormat, format);
        QFETCH(QByteArray, posted);
        QCOMPARE(match::postWriteUp(bytes, format), posted);
    }

    void formatNames() {
        QCOMPARE(match::postFormatNamed("text"), match::PostFormat::Text);
        QCOMPARE(match::postFormatNamed("BBCode"), match::PostFormat::BBCode);
        QCOMPARE(match::postFormatNamed("html"), match::PostFormat::Html);
        QVERIFY(!match::postFormatNamed("markdown"));
        QVERIFY(!match::postFormatNamed(""));
    }
};

QTEST_GUILESS_MAIN(TestPosting)
#include "test_posting.moc"
