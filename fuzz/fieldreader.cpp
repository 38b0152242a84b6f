// SPDX-License-Identifier: GPL-3.0-or-later
// The field reader against a small reference model of the field rule, on the
// bytes in memory and on a device that hands them over a few at a time (so
// that fields cross every block boundary); and records written by the writing
// rule read back as written.

#include "check.h"
#include "files/codepage.h"
#include "records/recordfile.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdint>
#include <optional>

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// The field rule, written out plainly: blanks skipped; a line end is an empty
// field; a quoted field runs to the next double quote, across line ends, and
// the rest up to a comma or line end is skipped; without a closing quote it
// takes the rest of its line; otherwise a field runs to a comma or line end.
std::optional<QByteArray> referenceField(const QByteArray& b, qsizetype& pos) {
    const qsizetype n = b.size();
    auto consumeStop = [&] {
        if (pos >= n)
            return;
        if (b[pos] == ',')
            ++pos;
        else if (b[pos] == '\r' && pos + 1 < n && b[pos + 1] == '\n')
            pos += 2;
        else
            ++pos;
    };
    auto toStop = [&](qsizetype from) {
        while (from < n && b[from] != ',' && !isLineEnd(b[from]))
            ++from;
        return from;
    };
    while (pos < n && b[pos] == ' ')
        ++pos;
    if (pos >= n)
        return std::nullopt;
    if (isLineEnd(b[pos])) {
        consumeStop();
        return QByteArray();
    }
    QByteArray field;
    if (b[pos] == '"') {
        const qsizetype close = b.indexOf('"', pos + 1);
        if (close >= 0) {
            field = b.mid(pos + 1, close - pos - 1);
            pos = toStop(close + 1);
        } else {
            qsizetype end = pos + 1;
            while (end < n && !isLineEnd(b[end]))
                ++end;
            field = b.mid(pos + 1, end - pos - 1);
            pos = end;
        }
    } else {
        const qsizetype end = toStop(pos);
        field = b.mid(pos, end - pos);
        pos = end;
    }
    consumeStop();
    return field;
}

// A device that gives at most three bytes a read.
class Trickle : public QBuffer {
public:
    using QBuffer::QBuffer;

protected:
    qint64 readData(char* data, qint64 max) override { return QBuffer::readData(data, qMin<qint64>(max, 3)); }
};

constexpr int kFields = 40;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    QStringList expected;
    qsizetype pos = 0;
    for (int i = 0; i < kFields; ++i) {
        const auto field = referenceField(bytes, pos);
        if (!field)
            break;
        expected.append(files::decodeCp1252(*field).left(records::kMaxFieldLength));
    }

    records::FieldReader inMemory(bytes);
    QByteArray copy = bytes;
    Trickle device(&copy);
    FUZZ_CHECK(device.open(QIODevice::ReadOnly), "buffer");
    records::FieldReader trickled(&device);
    for (int i = 0; i <= expected.size() && i < kFields; ++i) {
        QString a = QStringLiteral("unchanged"), b = QStringLiteral("unchanged");
        const bool gotA = inMemory.next(a), gotB = trickled.next(b);
        if (i == expected.size()) {
            FUZZ_CHECK(!gotA && !gotB, "a field after the last one (%d)", i);
            FUZZ_CHECK(a == QLatin1String("unchanged") && b == a, "end of file changed the field");
            break;
        }
        FUZZ_CHECK(gotA && gotB, "field %d missing", i + 1);
        FUZZ_CHECK(a == expected[i], "field %d from memory \"%s\", expected \"%s\"", i + 1, qPrintable(a),
                   qPrintable(expected[i]));
        FUZZ_CHECK(b == expected[i], "field %d from the device \"%s\", expected \"%s\"", i + 1, qPrintable(b),
                   qPrintable(expected[i]));
    }

    // Fields without the characters the rule gives a meaning (comma, quote,
    // line ends, leading blanks) read back exactly as the writing rule wrote them.
    QStringList fields = files::decodeCp1252(bytes).split(QChar(u'|'));
    for (QString& f : fields) {
        f.remove(QRegularExpression(QStringLiteral("[,\"\\r\\n]")));
        while (f.startsWith(u' '))
            f.remove(0, 1);
        f.truncate(records::kMaxFieldLength);
    }
    fields = fields.mid(0, 12);
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("record.wre"));
    QFile::remove(path);
    FUZZ_CHECK(records::appendRecord(path, fields).ok, "cannot write %s", qPrintable(path));
    const records::ReadResult back = records::readFields(path, int(fields.size()));
    FUZZ_CHECK(back.ok && back.value.read == fields.size(), "read %d of %d fields", back.value.read,
               int(fields.size()));
    FUZZ_CHECK(back.value.fields == fields, "a record did not read back as written");
    return 0;
}
