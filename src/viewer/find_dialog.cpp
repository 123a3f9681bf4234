/*
 * Builds the find dialog and the go-to-page dialog as plain Qt dialogs. Their getters read the
 * widgets as they stand, so callers run exec() and read text() and the boxes after it returns.
 */
#include "viewer/find_dialog.h"

#include "platform/qt_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tyx {

namespace {} // namespace

FindDialog::FindDialog(const QString& text, bool matchCase, bool fromFirstPage, QWidget* parent)
    : QDialog(parent), m_text(new QLineEdit(text)), m_matchCase(new QCheckBox(MessageText(7))),
      m_fromFirstPage(new QCheckBox(MessageText(8))) {
    setWindowTitle(MessageText(5));
    // The previous search text starts selected, so typing replaces it while Enter searches for it
    // again.
    m_text->selectAll();
    m_matchCase->setChecked(matchCase);
    m_fromFirstPage->setChecked(fromFirstPage);

    auto* buttons = new QDialogButtonBox;
    QPushButton* find = buttons->addButton(MessageText(9), QDialogButtonBox::AcceptRole);
    buttons->addButton(MessageText(10), QDialogButtonBox::RejectRole);
    // As the default button, Find is pressed by Enter in the line edit; it emits accepted, which
    // closes the dialog through accept().
    find->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(MessageText(6)));
    layout->addWidget(m_text);
    layout->addWidget(m_matchCase);
    layout->addWidget(m_fromFirstPage);
    layout->addWidget(buttons);
}

QString FindDialog::text() const {
    return m_text->text();
}
bool FindDialog::matchCase() const {
    return m_matchCase->isChecked();
}
bool FindDialog::fromFirstPage() const {
    return m_fromFirstPage->isChecked();
}

GoToPageDialog::GoToPageDialog(QWidget* parent) : QDialog(parent), m_page(new QLineEdit) {
    setWindowTitle(MessageText(120));
    // There is no button box here: Enter accepts through returnPressed and Escape rejects through
    // QDialog's own key handling. text() is returned as typed, unparsed.
    connect(m_page, &QLineEdit::returnPressed, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(MessageText(121)));
    layout->addWidget(m_page);
}

QString GoToPageDialog::text() const {
    return m_page->text();
}

} // namespace tyx
