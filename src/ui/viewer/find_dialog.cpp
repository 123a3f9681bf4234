#include "ui/viewer/find_dialog.h"

#include "platform/qt_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tyx {

GoToPageDialog::GoToPageDialog(QWidget* parent) : QDialog(parent), m_page(new QLineEdit) {
    setWindowTitle(MessageText(Msg::GoToPage));
    connect(m_page, &QLineEdit::returnPressed, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(MessageText(Msg::PageNumber)));
    layout->addWidget(m_page);
}

QString GoToPageDialog::text() const {
    return m_page->text();
}

} // namespace tyx
