#pragma once

#include <QDialog>

class QLineEdit;

namespace tyx {

// The go-to-page dialog: a page number; Enter confirms, Escape cancels.
class GoToPageDialog : public QDialog {
    Q_OBJECT
public:
    explicit GoToPageDialog(QWidget* parent = nullptr);
    QString text() const;

private:
    QLineEdit* m_page;
};

} // namespace tyx
