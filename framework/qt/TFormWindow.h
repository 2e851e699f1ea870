#pragma once

#include <QWidget>

class TForm;

// The top-level window of a form: routes closing, activation and file drops
// to the form, and keeps an alClient image filling the client area.
class TFormWindow : public QWidget {
  public:
    explicit TFormWindow(TForm *Form);

    QWidget *ClientFill = nullptr;
    TForm *Form() const { return form_; }

  protected:
    void closeEvent(QCloseEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void dragEnterEvent(QDragEnterEvent *Event) override;
    void dragMoveEvent(QDragMoveEvent *Event) override;
    void dropEvent(QDropEvent *Event) override;

  private:
    TForm *form_;
};
