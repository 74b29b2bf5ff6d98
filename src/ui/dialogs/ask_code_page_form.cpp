#include "ui/dialogs/ask_code_page_form.h"

#include "core/code_page.h"
#include "core/lenient_number.h"
#include "ui/dialogs/dialog_fields.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

TAskCodePageForm::TAskCodePageForm(QWidget* parent)
    : PropertyDialog(parent, Lang("strCodePage")), CodePageGroup(new QButtonGroup(this)), CodePageEdit(new QLineEdit(QStringLiteral("1250"), this))
{
    setObjectName(QStringLiteral("TAskCodePageForm"));
    CodePageEdit->setObjectName(QStringLiteral("CodePageEdit"));
    auto* group = new QGroupBox(Lang("strCodePage"), this);
    group->setObjectName(QStringLiteral("CodePageGroup"));
    auto* column = new QVBoxLayout(group);
    const QString captions[] = {Lang("strCPAsInFontChosen"), Lang("strCPAuto"), LangColon("strCPFixed")};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(captions[i], group);
        CodePageGroup->addButton(button, i);
        if (i < 2) {
            column->addWidget(button);
        } else {
            auto* row = new QHBoxLayout;
            row->addWidget(button);
            row->addWidget(CodePageEdit);
            column->addLayout(row);
        }
    }
    CodePageGroup->button(0)->setChecked(true);
    CodePageEdit->setEnabled(false);
    connect(CodePageGroup, &QButtonGroup::idToggled, this,
            [this] { CodePageEdit->setEnabled(CodePageGroup->checkedId() == int(PasteCodePage::Fixed)); });
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(group);
    outer->addLayout(ButtonRow());
}

PasteCodePage TAskCodePageForm::Choice() const
{
    return PasteCodePage(std::max(CodePageGroup->checkedId(), 0));
}

int TAskCodePageForm::CodePageNumber() const
{
    return LenientInt(CodePageEdit->text());
}

int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 238: return 1250;
    case 204: return 1251;
    default: return 0;
    }
}

QString ConvertPastedText(const QString& text, int codePage)
{
    CodePage page;
    switch (codePage) {
    case 1250: page = CodePage::Windows1250; break;
    case 1251: page = CodePage::Windows1251; break;
    case 852: page = CodePage::Ibm852; break;
    default: return text;
    }
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return text;
        bytes.append(char(c.unicode()));
    }
    return DecodeCodePage(bytes, page);
}
