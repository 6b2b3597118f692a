#include "editing/edit_type_boxes.h"

#include "authoring/question_type_boxes.h"

EditTypeTick editTypeTick(QuestionType type, const EditableBoxes &boxes)
{
    const TypeTickEffect effect = typeTickEffect(type);
    EditTypeTick tick { effect.message, boxes };
    if (effect.clearQuestion)
        tick.boxes.timu.clear();
    if (effect.why0)
        tick.boxes.why0 = *effect.why0;
    tick.boxes.nandu = effect.nandu;
    if (type == QuestionType::TrueFalse || type == QuestionType::FillIn
        || type == QuestionType::Applied)
        tick.boxes.options = effect.options;
    return tick;
}
