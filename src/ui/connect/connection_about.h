#pragma once

#include <QDialog>

namespace tyx {

// `frmsplashconnection`: the about window of the connection editor, MakeAboutHeading over two buttons. A
// click on a label or on the close button closes it; the website button opens the program's address.
class ConnectionAbout : public QDialog {
public:
    explicit ConnectionAbout(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tyx
