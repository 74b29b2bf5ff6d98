#include "model/date_time_text.h"

TDateTimeTxt::TDateTimeTxt(TLabel* label) : TText(label, otDateTimeTxt) {}

std::unique_ptr<TThermalObject> TDateTimeTxt::Clone() const
{
    auto copy = std::make_unique<TDateTimeTxt>(m_label);
    copy->AssignTextPart(*this);
    CopyIdentityInto(*copy);
    return copy;
}
