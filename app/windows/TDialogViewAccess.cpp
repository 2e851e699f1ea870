#include "TDialogViewAccess.h"

#include "Picu2.h"

namespace {

TEdit *Edit(TDialogView::TText Which)
{
    TEdit *const edits[TDialogView::TextCount] = {Form3->Edit1, Form3->Edit2, Form3->Edit3,
                                                  Form3->Edit4, Form3->Edit5, Form3->Edit6};
    return edits[Which];
}

} // namespace

TDialogView TDialogViewAccess::Get()
{
    TDialogView view;
    for (int i = 0; i < TDialogView::TextCount; ++i)
        view.Texts[i] = Edit(TDialogView::TText(i))->Text;
    view.XEnd = Form3->CheckBox1->Checked;
    view.YEnd = Form3->CheckBox2->Checked;
    return view;
}

void TDialogViewAccess::Set(const TDialogView &View)
{
    Form3->CheckBox1->Checked = View.XEnd;
    Form3->CheckBox2->Checked = View.YEnd;
    for (int i = 0; i < TDialogView::TextCount; ++i)
        Edit(TDialogView::TText(i))->Text = View.Texts[i];
}
