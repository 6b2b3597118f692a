#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

// The five question types of a bank, as the windows' type boxes, the mantype-independent `type`
// column and every count by type name them. `None` is "no type box ticked", never stored.
enum class QuestionType { None, Single, Multiple, TrueFalse, FillIn, Applied };

// So that a type can key a QHash.
inline size_t qHash(QuestionType type, size_t seed = 0) noexcept
{
    return ::qHash(int(type), seed);
}

// The stored types in their canonical order: the type boxes, the renumbering, the counts sent
// to the website and the sections of a paper all follow it.
inline constexpr std::array<QuestionType, 5> kQuestionTypes = { QuestionType::Single,
    QuestionType::Multiple, QuestionType::TrueFalse, QuestionType::FillIn, QuestionType::Applied };

// "单选题", "多选题", "判断题", "填空题", "应用题"; the empty text for None.
QString questionTypeText(QuestionType type);

// The texts of kQuestionTypes, in the same order: an index into it is an index into them.
const QStringList &questionTypeTexts();

// The type a stored or typed text names; the empty text is None, any other text none at all.
std::optional<QuestionType> questionTypeFromText(QStringView text);

// Single and multiple choice: the types whose answer is a set of option letters.
bool isChoiceType(QuestionType type);
