#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The "ANSI" code page of text files and digests. GBK unless the settings name another.
inline constexpr char kDefaultAnsiCodePage[] = "GBK";

// Encodes text in the code page; a character it cannot encode becomes "?" (one byte). A code
// page this Qt build does not know falls back to the system's own code page.
QByteArray encodeAnsi(const QString &text, const QString &codePage = kDefaultAnsiCodePage);

// Decodes bytes of the code page; invalid sequences become U+FFFD.
QString decodeAnsi(const QByteArray &bytes, const QString &codePage = kDefaultAnsiCodePage);

// True when the code page is known to the text converters of this Qt build (GBK needs ICU).
bool isAnsiCodePageAvailable(const QString &codePage);

// True when text files may be read and written in the code page: it is available, or it is the
// default GBK, which falls back to the system's code page (a Chinese Windows uses GBK).
bool isAnsiCodePageUsable(const QString &codePage);

// The message for a code page that is not usable: config.txt is neither read nor written.
QString unknownCodePageMessage(const QString &codePage);

// A text file decoded by decodeTextFile, or why it could not be.
struct DecodedText
{
    QString text;
    QString encoding; // the encoding used, as its name ("UTF-8", "UTF-16LE", "GBK" …)
    bool ok = false;
};

// Decodes a text file: with forcedEncoding (a name Qt knows) in that one; else a byte-order mark
// decides UTF-8, UTF-16 or UTF-32; else valid UTF-8 is UTF-8 and anything else is read in the
// ANSI code page (Notepad and Word save plain text that way on a Chinese Windows). Not ok when
// the bytes are not valid text in the encoding chosen (for the ANSI code page, private-use
// characters count as invalid too: that is what stray bytes such as 0xFF decode to).
DecodedText decodeTextFile(
    const QByteArray &bytes, const QString &ansiCodePage, const QString &forcedEncoding = {});

// True when Qt can decode text in the named encoding.
bool isKnownEncoding(const QString &name);

// The line end of text files and of the messages built from lines.
inline const QString kCrLf = QStringLiteral("\r\n");

// Every line followed by CR LF (so the last line ends with CR LF too).
QString joinCrLf(const QStringList &lines);

// Splits at CR LF, lone LF or lone CR; a final line end does not add an empty line.
QStringList splitLines(const QString &text);
