#pragma once

#include "platform/qpainter_surface.h"
#include "report/input_preparation.h"
#include "startup/startup.h"
#include "ui/viewer/page_image.h"
#include "ui/viewer/viewer_services.h"
#include "viewer/viewer_controller.h"
#include "viewer/viewer_file_actions.h"
#include "viewer/zoom_levels.h"

#include <QHash>
#include <QMainWindow>
#include <QTimer>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolBar;

namespace tyx {

class FindBar;
class PageView;
class RecentFilesMenu;

// The viewer window: the toolbar, the page with its scroll bars, the status bar. Every toolbar action
// goes through one dispatcher by its button key; the logic lives in the ViewerController.
class ViewerWindow : public QMainWindow, private ViewerView, private ViewerPrompts {
    Q_OBJECT
public:
    ViewerWindow(const StartupState& startup, ViewerServices services, QWidget* parent = nullptr);

    // Opens the report named on the command line (the first activation's open procedure).
    OpenOutcome openInitialReport();
    // Opens a report of the print server's queue for a preview. As with the Open button, DELETE_AFTER
    // never deletes it: the queue keeps its file.
    OpenOutcome openPreview(const std::string& path);
    // Runs the action of a toolbar button key, as a click does.
    void runToolbarAction(const QString& key);

    ViewerController& controller() { return m_controller; }
    PageView* pageView() const { return m_pageView; }
    FindBar* findBar() const { return m_findBar; }
    QString statusPanelText() const;
    QAction* toolbarAction(const QString& key) const { return m_actions.value(key); }
    // The menu bar's (and the page menu's) entry of a key: a toolbar key, "recent", "fitwidth",
    // "fitpage", "actualsize", "findprevious" or "help".
    QAction* menuAction(const QString& key) const { return m_menuActions.value(key); }
    using FileChoice = tyx::FileChoice;
    // Answers the file dialogs from a script instead of showing them (tests): the chosen name ("" for
    // Cancel) and, for saving, the filter number from 1.
    void setFileChooser(std::function<QString(FileChoice, int* filterIndex)> chooser) {
        m_fileChooser = std::move(chooser);
    }
    // Answers the go-to dialog from a script instead of showing it (tests).
    void setPageOverride(std::function<std::optional<std::string>()> page) {
        m_pageOverride = std::move(page);
    }

private:
    // ViewerView
    void resetSurface() override;
    void drawPage(int page) override;
    bool setZoom(double factor) override;
    void resetScroll() override;
    void setStatusText(const std::string& text) override;
    void passStatusLater() override;
    void setBusy(bool busy) override;
    void setCaption(const std::string& caption) override;
    void updateToolbar() override;
    void countPagesLater() override;
    std::optional<std::string> pagePicture(PictureFormat format, std::string& reason) override;
    void showProgress(int done, int maximum) override;
    void hideProgress() override;
    void findCountChanged() override;
    // ViewerPrompts
    std::optional<std::string> askPage() override;
    std::optional<ChosenFile> chooseFile(const FileQuestion& question) override;
    void withProgress(const std::function<void(const WorkStep& step)>& work) override;

    // The button of key is shown and enabled, so its keys and the wheel may run it too.
    bool actionAvailable(const QString& key) const;
    // The action of a known button key, with or without a report as the key allows.
    void dispatchToolbarAction(const QString& key);
    void buildToolbar();
    // The page box after the go-to button: "7 / 12", and Enter on a typed page goes there.
    void addPageBox(QToolBar* toolbar);
    void chainToolbarFocus(QToolBar* toolbar);
    // Gives the toolbar's and the menus' actions their icons anew, for the palette and theme of now.
    void refreshIcons();
    // Shows the page on screen in the page box, unless the user is typing in it.
    void updatePageBox();
    void buildStatusBar();
    void buildShortcuts();
    // The menu bar and the page's context menu, from the same keys as the toolbar and the shortcuts.
    void buildMenus();
    // The entry of key (nullptr: a separator) added to menu, made once and shared by the menus.
    void addMenuEntry(QWidget* menu, const char* key);
    // The menu entries follow their buttons' enabling and option letters; Print's tooltip its printer.
    void updateMenus();
    // Runs a key of a menu or a shortcut when its button is available.
    void runMenuKey(const QString& key);
    // Takes a fit of the zoom box (width or page) and applies it.
    void chooseFit(ZoomFit fit);
    // The find bar's search, with a progress box while pages are measured; the match is scrolled to.
    void runFind(bool backward);
    void applyOptionLetters();
    void zoomBoxChosen();
    // Applies the chosen fit to the page view's present size.
    void applyFit();
    void zoomToActualSize();
    // The next page, or the bottom of the previous one, when the wheel turns past the page's edge.
    void turnPageByWheel(bool forward);
    // The zoom box's text for factor: its percentage, or the fit entry while a fit is chosen.
    QString zoomBoxText(double factor) const;
    // The zoom (or fit) in force when the window closed, kept in the viewer's settings for the next run.
    void rememberZoom() const;
    void restoreRememberedZoom();
    void editReport();
    void showColumnGuide();
    void showAbout();
    // The queue and server configuration, on TYX.INI alone.
    void configure();
    void openFile();
    // Opens a file the user chose (dialog, recent files, a drop), keeping the open report when it cannot.
    void openChosen(const QString& chosen);
    // The Open button's menu of recent reports.
    void attachRecentFiles();
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

    const StartupState& m_startup;
    ViewerServices m_services;
    UserDialogs& m_dialogs;
    ViewerController m_controller;
    InputPreparation m_preparation;
    LoadHooks m_loadHooks; // listings, data files and packed reports become reports on opening
    ViewerFileActions m_fileActions;
    PageView* m_pageView;
    FindBar* m_findBar;
    QComboBox* m_zoomBox = nullptr;
    QLineEdit* m_pageBox = nullptr;
    QAction* m_pageBoxAction = nullptr;
    QLabel* m_statusPanel = nullptr;
    QProgressBar* m_progress = nullptr;
    QLineEdit* m_readout = nullptr;
    QLabel* m_logo = nullptr;
    RecentFilesMenu* m_recentFiles = nullptr;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QAction*> m_menuActions;
    ZoomFit m_fit = ZoomFit::None;
    bool m_applyingFit = false;
    // Counts the open report's pages a slice at a time while the window is idle.
    QTimer m_pageCounting;
    QTimer m_statusPassing;
    int m_actionsRunning = 0;
    QPainterSurface m_surface; // keeps pen, font and colours from page to page
    DrawnPage m_drawn;
    QString m_rememberedFolder;
    std::function<QString(FileChoice, int*)> m_fileChooser;
    std::function<std::optional<std::string>()> m_pageOverride;
};

} // namespace tyx
