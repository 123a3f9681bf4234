#pragma once

#include <QDialog>

namespace tyx {

// The start-up window in its About role: the program's icon, name, version, copyright and licence
// (MakeAboutHeading), the website, help and acknowledgments buttons, and a close button.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
};

// Opens the help page shipped beside the programs in the desktop's browser; a help page that is missing
// or that the desktop cannot open is told in a box over parent, naming the file.
void OpenHelp(QWidget* parent);

} // namespace tyx
