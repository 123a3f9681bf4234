#pragma once

#include "config/file_type_settings_model.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tyx {

class PrinterService;
class Settings;
class UserDialogs;

// `configfrm`: the print settings of each report type (printer; for listings also paper, orientation,
// font and conversion table). Apply stores them into the settings held in memory; they reach TYX.INI
// when the configuration is saved.
class FileTypeSettingsDialog : public QDialog {
public:
    FileTypeSettingsDialog(Settings& settings, PrinterService& printers, UserDialogs& dialogs,
                           QWidget* parent = nullptr);

    // Shows the settings of the type in row (0 TYX, 1 TYD, 2 TXT, 3 LST, 4 PRN of the list).
    void chooseType(int row);
    // Files_type gets the focus: changes not applied are applied or dropped after asking
    // (Msg::ChangesToFileTypeNot).
    void askToApplyChanges();

    const FileTypeSettingsModel& model() const { return m_model; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fillLists(PrinterService& printers);
    // Shows the model's fields and which controls the chosen type uses.
    void showFields();
    void apply();

    UserDialogs& m_dialogs;
    FileTypeSettingsModel m_model;
    bool m_showing = false; // the fields are being set from the model, not edited

    QListWidget* m_types = nullptr;
    QGroupBox* m_destination = nullptr;
    QComboBox* m_printer = nullptr;
    QGroupBox* m_paper = nullptr;
    QLineEdit* m_lengthMillimetres = nullptr;
    QLineEdit* m_widthMillimetres = nullptr;
    QLineEdit* m_lengthTwips = nullptr;
    QLineEdit* m_widthTwips = nullptr;
    QComboBox* m_paperName = nullptr;
    QGroupBox* m_orientation = nullptr;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
    QGroupBox* m_font = nullptr;
    QComboBox* m_fontName = nullptr;
    QLineEdit* m_fontSize = nullptr;
    QGroupBox* m_conversionFrame = nullptr;
    QComboBox* m_conversion = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace tyx
