#pragma once

#include <QString>

#include <optional>

// The question text as it is stored and checked for duplicates: every "'" becomes "‘"; when
// "A.", "B.", "C." or "D." occurs, those four markers lose their dot ("E." and "F." stay); every
// line feed and then every carriage return becomes one blank (a CR LF becomes two blanks).
// Preparing a prepared text changes nothing, so a retry stores the same text.
QString preparedQuestion(const QString &timu);

// An option text as stored: without line feeds and carriage returns.
QString storedOption(const QString &option);

// Stored sequence numbers stay within 16 bits, as everything that reads them expects.
inline constexpr int kSequenceNumberMin = -32768;
inline constexpr int kSequenceNumberMax = 32767;

// The sequence number a submit stores for the id2 box: the integer part (rounded down) of a
// numeric box plus one, 0 for a box that is not numeric; std::nullopt when that number would
// leave −32768…32767.
std::optional<int> nextSequenceNumber(const QString &id2Box);

// The message when the box's successor leaves the 16-bit range.
QString sequenceNumberRangeMessage(const QString &id2Box);
