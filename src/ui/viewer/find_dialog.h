#pragma once

#include <QDialog>

class QSpinBox;

namespace tyx {

// The go-to-page dialog: a page number, starting at the page on screen and held to the pages there are
// (to the most a report may have while they are still being counted); Enter or OK confirms, Escape or
// Cancel changes nothing.
class GoToPageDialog : public QDialog {
    Q_OBJECT
public:
    // lastPage: the report's last page once counted, else the most pages a report may have.
    GoToPageDialog(int currentPage, int lastPage, QWidget* parent = nullptr);
    QString text() const;

private:
    QSpinBox* m_page;
};

} // namespace tyx
