/*
 * Builds the go-to-page dialog: a spin box held to 1..lastPage and starting at the current page,
 * under a label that is its buddy, with OK and Cancel wired to accept and reject. text() hands the
 * chosen page back as a decimal string.
 */
#include "ui/viewer/find_dialog.h"

#include "platform/qt_text.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tyx {

GoToPageDialog::GoToPageDialog(int currentPage, int lastPage, QWidget* parent)
    : QDialog(parent), m_page(new QSpinBox) {
    setObjectName(QStringLiteral("gotopage"));
    setWindowTitle(MessageText(Msg::GoToPage));
    // Range first: QSpinBox's default maximum is 99, so setting 120 before a range of 1..250 would
    // clamp it to 99.
    m_page->setRange(1, lastPage);
    m_page->setValue(currentPage);
    m_page->selectAll();
    auto* label = new QLabel(MessageText(Msg::PageNumber));
    label->setObjectName(QStringLiteral("Label1"));
    label->setBuddy(m_page);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Wide enough for the title bar to show the dialog's title beside the program's name.
    setMinimumWidth(fontMetrics().averageCharWidth() * 70);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_page);
    layout->addWidget(buttons);
}

QString GoToPageDialog::text() const {
    return QString::number(m_page->value());
}

} // namespace tyx
