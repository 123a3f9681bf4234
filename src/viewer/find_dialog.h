#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace tyx {

// The find dialog: a text, "match case" and "from the first page". Enter (or Find) confirms.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    FindDialog(const QString& text, bool matchCase, bool fromFirstPage, QWidget* parent = nullptr);

    QString text() const;
    bool matchCase() const;
    bool fromFirstPage() const;

private:
    QLineEdit* m_text;
    QCheckBox* m_matchCase;
    QCheckBox* m_fromFirstPage;
};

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
