/*
 * Builds the dialog that edits each report type's print settings over a FileTypeSettingsModel,
 * which holds the field values and knows whether there is anything to apply. Data flows in one
 * direction. An edit in a control calls a model setter, and then showFields copies every model
 * field back into the controls. m_showing is raised while the dialog writes into its own controls,
 * so the change signals those writes emit are not taken as user edits. Choosing a row in the type
 * list calls chooseType. When the list gets the focus again, askToApplyChanges offers to apply any
 * pending changes. Every instance of the dialog is handed the same static millimetre lock.
 */
#include "ui/config/file_type_settings_dialog.h"

#include "common/language.h"
#include "common/program_directory.h"
#include "common/settings.h"
#include "common/user_dialogs.h"
#include "config/paper_table.h"
#include "platform/qt_text.h"
#include "render/printer_service.h"
#include "report/conversion_table.h"

#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tyx {

namespace {

// The millimetre lock lives as long as the program: a paper chosen in one showing still keeps the
// twips of the types shown in the next.
bool& MillimetreLock() {
    static bool lock = false;
    return lock;
}

// Gives each label a fixed object name next to its translated text, so the control can be found by
// name whatever the language.
QLabel* Label(Msg message, const char* name, QWidget* parent) {
    auto* label = new QLabel(MessageText(message), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

template <typename Widget> Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Sets a field's text only when it differs, so that typing keeps its cursor.
void ShowText(QLineEdit* field, const std::string& text) {
    const QString shown = FromReportText(text);
    if (field->text() != shown)
        field->setText(shown);
}

// The combo box overload compares with the current text, so an editable box the user is typing in
// is not reset by the showFields that follows each edit.
void ShowText(QComboBox* box, const std::string& text) {
    const QString shown = FromReportText(text);
    if (box->currentText() != shown)
        box->setCurrentText(shown);
}

} // namespace

// The order matters: buildControls creates every widget that fillLists and showFields touch, and
// showFields comes last so the controls open on the model's initial state.
FileTypeSettingsDialog::FileTypeSettingsDialog(Settings& settings, PrinterService& printers,
                                               UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_model(settings, MillimetreLock()) {
    setObjectName(QStringLiteral("configfrm"));
    setWindowTitle(MessageText(Msg::FileTypePrintSettingsTitle));
    setModal(true);
    buildControls();
    fillLists(printers);
    showFields();
}

void FileTypeSettingsDialog::buildControls() {
    auto* typesFrame = new QGroupBox(MessageText(Msg::FileTypes), this);
    auto* typesLayout = new QVBoxLayout(typesFrame);
    m_types = Named(new QListWidget(typesFrame), "Files_type");
    // The filter lets a FocusIn on the type list trigger askToApplyChanges.
    m_types->installEventFilter(this);
    typesLayout->addWidget(Label(Msg::ChooseAFileType, "Label1", typesFrame));
    typesLayout->addWidget(m_types);

    m_destination = Named(new QGroupBox(MessageText(Msg::Destination), this), "Frame1");
    auto* destination = new QHBoxLayout(m_destination);
    m_printer = Named(new QComboBox(m_destination), "Combo_Printer");
    m_printer->setEditable(true);
    m_printer->setMinimumWidth(220);
    destination->addWidget(Label(Msg::Printer, "Label2", m_destination));
    destination->addWidget(m_printer, 1);

    m_paper = Named(new QGroupBox(MessageText(Msg::Paper), this), "Frame2");
    auto* paper = new QGridLayout(m_paper);
    // One validator, owned by the dialog, serves both millimetre fields and accepts whole numbers
    // from 0 to 9999. The twips fields are read-only and take no focus; they only show what the
    // model holds.
    auto* millimetres = new QIntValidator(0, 9999, this);
    m_lengthMillimetres = Named(new QLineEdit(m_paper), "Length_crt");
    m_widthMillimetres = Named(new QLineEdit(m_paper), "Width_crt");
    m_lengthTwips = Named(new QLineEdit(m_paper), "Length_");
    m_widthTwips = Named(new QLineEdit(m_paper), "Width_");
    for (QLineEdit* field : {m_lengthMillimetres, m_widthMillimetres})
        field->setValidator(millimetres);
    for (QLineEdit* field : {m_lengthTwips, m_widthTwips}) {
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
    }
    m_paperName = Named(new QComboBox(m_paper), "PaperSize_");
    for (const PaperEntry& entry : PaperTable())
        m_paperName->addItem(FromReportText(entry.name));
    // The custom entry goes after the table's papers. showFields looks the model's paper name up
    // in this list, so a name that is in neither gives index -1.
    m_paperName->addItem(QLatin1String(kCustomPaperName));
    paper->addWidget(Label(Msg::Length, "Label6", m_paper), 0, 0);
    paper->addWidget(m_lengthMillimetres, 0, 1);
    paper->addWidget(Label(Msg::Millimetres, "Label11", m_paper), 0, 2);
    paper->addWidget(m_lengthTwips, 0, 3);
    paper->addWidget(Label(Msg::Twips, "Label14", m_paper), 0, 4);
    paper->addWidget(Label(Msg::Width, "Label7", m_paper), 1, 0);
    paper->addWidget(m_widthMillimetres, 1, 1);
    paper->addWidget(Label(Msg::Millimetres, "Label12", m_paper), 1, 2);
    paper->addWidget(m_widthTwips, 1, 3);
    paper->addWidget(Label(Msg::Twips, "Label15", m_paper), 1, 4);
    paper->addWidget(Label(Msg::PaperType, "Label5", m_paper), 2, 0);
    paper->addWidget(m_paperName, 2, 1, 1, 4);

    m_orientation = Named(new QGroupBox(MessageText(Msg::Orientation), this), "Frame3");
    auto* orientation = new QHBoxLayout(m_orientation);
    m_portrait = Named(new QRadioButton(MessageText(Msg::Portrait), m_orientation), "Option1");
    m_landscape = Named(new QRadioButton(MessageText(Msg::Landscape), m_orientation), "Option2");
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);

    m_font = Named(new QGroupBox(MessageText(Msg::FontGroup), this), "Frame4");
    auto* font = new QGridLayout(m_font);
    m_fontName = Named(new QComboBox(m_font), "Combo_font");
    m_fontName->setEditable(true);
    m_fontSize = Named(new QLineEdit(m_font), "font_size");
    font->addWidget(Label(Msg::FontLabel, "Label4", m_font), 0, 0);
    font->addWidget(m_fontName, 0, 1);
    font->addWidget(Label(Msg::Size, "Label10", m_font), 1, 0);
    font->addWidget(m_fontSize, 1, 1);

    m_conversionFrame = Named(new QGroupBox(MessageText(Msg::Conversion), this), "Frame5");
    auto* conversion = new QHBoxLayout(m_conversionFrame);
    // The installed tables to choose from; a name typed is taken as well.
    m_conversion = Named(new QComboBox(m_conversionFrame), "conversion_");
    m_conversion->setEditable(true);
    for (const std::string& table : ConversionTableNames(ProgramDirectory()))
        m_conversion->addItem(FromReportText(table));
    conversion->addWidget(Label(Msg::ConversionTable, "Label13", m_conversionFrame));
    conversion->addWidget(m_conversion, 1);

    m_apply = Named(new QPushButton(MessageText(Msg::Apply), this), "Command1");
    auto* cancel = Named(new QPushButton(MessageText(Msg::Cancel), this), "Command2");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_apply);
    buttons->addWidget(cancel);

    auto* right = new QVBoxLayout;
    for (QWidget* frame : {static_cast<QWidget*>(m_destination), static_cast<QWidget*>(m_paper),
                           static_cast<QWidget*>(m_orientation), static_cast<QWidget*>(m_font),
                           static_cast<QWidget*>(m_conversionFrame)})
        right->addWidget(frame);
    auto* columns = new QHBoxLayout;
    columns->addWidget(typesFrame);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // itemClicked also catches a click on the row that is already current, which emits no
    // currentRowChanged. currentRowChanged covers keyboard moves and is ignored while m_showing,
    // which chooseType raises when it moves the row itself.
    connect(m_types, &QListWidget::itemClicked, this, [this] { chooseType(m_types->currentRow()); });
    connect(m_types, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing)
            chooseType(row);
    });
    // Builds one slot per model setter from a member pointer. It does nothing while the dialog is
    // filling controls. Otherwise it passes the converted text to the setter and redraws every
    // control, including the read-only twips fields.
    const auto edited = [this](auto change) {
        return [this, change](const QString& text) {
            if (m_showing)
                return;
            (m_model.*change)(ToCoreText(text));
            showFields();
        };
    };
    connect(m_lengthMillimetres, &QLineEdit::textEdited, this,
            edited(&FileTypeSettingsModel::typeLengthMillimetres));
    connect(m_widthMillimetres, &QLineEdit::textEdited, this,
            edited(&FileTypeSettingsModel::typeWidthMillimetres));
    // currentTextChanged also fires when the program sets the text, as showFields and fillLists
    // do, so for the combo boxes the m_showing guard inside edited is what keeps those writes out
    // of the model.
    connect(m_printer, &QComboBox::currentTextChanged, this, edited(&FileTypeSettingsModel::setPrinter));
    connect(m_fontName, &QComboBox::currentTextChanged, this, edited(&FileTypeSettingsModel::setFontName));
    connect(m_fontSize, &QLineEdit::textEdited, this, edited(&FileTypeSettingsModel::setFontSize));
    connect(m_conversion, &QComboBox::currentTextChanged, this,
            edited(&FileTypeSettingsModel::setConversion));
    // activated fires only on a user choice, never on the setCurrentIndex in showFields, so this
    // slot needs no m_showing guard.
    connect(m_paperName, &QComboBox::activated, this, [this] {
        m_model.choosePaper(ToCoreText(m_paperName->currentText()));
        showFields();
    });
    // Turning on either radio button toggles landscape, so the model gets the new orientation
    // whichever button is pressed.
    connect(m_landscape, &QRadioButton::toggled, this, [this](bool landscape) {
        if (m_showing)
            return;
        m_model.setLandscape(landscape);
        showFields();
    });
    connect(m_apply, &QPushButton::clicked, this, [this] { apply(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FileTypeSettingsDialog::fillLists(PrinterService& printers) {
    // Adding the first item to a combo box changes its current text and emits currentTextChanged;
    // m_showing keeps those signals from reaching the model.
    m_showing = true;
    for (const Msg message :
         {Msg::TyxReports, Msg::TydDataFiles, Msg::TxtTextListings, Msg::LstListings, Msg::PrnListings})
        m_types->addItem(MessageText(message));
    // A printer list that cannot be read leaves the box empty; a stored name is still shown.
    for (const std::string& name : printers.installedPrinters().names)
        m_printer->addItem(FromReportText(name));
    m_fontName->addItems(QFontDatabase::families());
    m_showing = false;
}

void FileTypeSettingsDialog::chooseType(int row) {
    // Rows outside the list are ignored, including -1 when the list has no current item. A row
    // indexes kSettingTypes directly, so the item order in fillLists must match kSettingTypes.
    if (row < 0 || row >= static_cast<int>(kSettingTypes.size()))
        return;
    m_model.chooseType(kSettingTypes[static_cast<std::size_t>(row)]);
    // Guarded so that the currentRowChanged caused by setCurrentRow does not call chooseType
    // again.
    m_showing = true;
    m_types->setCurrentRow(row);
    m_showing = false;
    showFields();
}

void FileTypeSettingsDialog::showFields() {
    // Destination is enabled as soon as any type is chosen; the paper, orientation, font and
    // conversion frames are enabled only when the model reports page settings.
    const bool typeChosen = !m_model.type().empty();
    const bool pageSettings = m_model.hasPageSettings();
    m_destination->setEnabled(typeChosen);
    for (QGroupBox* frame : {m_paper, m_orientation, m_font, m_conversionFrame})
        frame->setEnabled(pageSettings);

    m_showing = true;
    const FileTypeFields& fields = m_model.fields();
    ShowText(m_printer, fields.printer);
    ShowText(m_conversion, fields.conversion);
    ShowText(m_lengthMillimetres, fields.lengthMillimetres);
    ShowText(m_widthMillimetres, fields.widthMillimetres);
    ShowText(m_lengthTwips, fields.lengthTwips);
    ShowText(m_widthTwips, fields.widthTwips);
    // When the paper name is not in the box, findText gives -1 and setCurrentIndex(-1) leaves no
    // paper selected.
    m_paperName->setCurrentIndex(m_paperName->findText(FromReportText(fields.paper)));
    // Without a listing type neither button is selected.
    for (QRadioButton* button : {m_portrait, m_landscape})
        button->setAutoExclusive(false);
    m_portrait->setChecked(pageSettings && !fields.landscape);
    m_landscape->setChecked(pageSettings && fields.landscape);
    for (QRadioButton* button : {m_portrait, m_landscape})
        button->setAutoExclusive(true);
    ShowText(m_fontName, fields.fontName);
    ShowText(m_fontSize, fields.fontSize);
    m_showing = false;
    // Set after m_showing is cleared; it follows the model alone.
    m_apply->setEnabled(m_model.applyEnabled());
}

void FileTypeSettingsDialog::apply() {
    m_model.apply();
    showFields();
    // Puts the focus back on the type list after applying.
    m_types->setFocus();
}

void FileTypeSettingsDialog::askToApplyChanges() {
    // With nothing pending, no question is asked.
    if (!m_model.applyEnabled())
        return;
    if (m_dialogs.askYesNo(MessageIcon::Question, Message(Msg::FileTypePrintSettingsTitle),
                           Message(Msg::ChangesToFileTypeNot)))
        m_model.apply();
    // Whatever the answer, the pending state is dropped, so the same changes are not asked about
    // again on the next focus.
    m_model.disableApply();
    showFields();
}

bool FileTypeSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_types && event->type() == QEvent::FocusIn)
        askToApplyChanges();
    // The filter only watches: it always returns the base result, so the focus event still reaches
    // the list.
    return QDialog::eventFilter(watched, event);
}

} // namespace tyx
