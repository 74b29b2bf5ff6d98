#include "editor/main_form.h"

#include "core/catalogue.h"
#include "core/ini_file.h"
#include "core/program_folder.h"
#include "core/prompter.h"
#include "editor/designer_print.h"
#include "editor/editor_grid.h"
#include "editor/label_surface.h"
#include "editor/layout_dialogs.h"
#include "editor/mdi_child.h"
#include "editor/object_clipboard.h"
#include "editor/recovery_store.h"
#include "model/database_binding.h"
#include "model/label.h"
#include "model/label_document.h"
#include "printing/print_engine.h"
#include "printing/printer_commands.h"
#include "printing/print_state.h"
#include "settings/lang_resource.h"
#include "ui/data/data_commands.h"
#include "ui/data/scales_options.h"
#include "ui/data/scales_station.h"
#include "ui/print/cmd_line_params_form.h"
#include "ui/print/keyboard_print.h"
#include "ui/print/save_to_log_setup_form.h"
#include "ui/property_editors.h"
#include "ui/setup/label_options_dlg.h"
#include "ui/setup/printer_setup_dlg.h"
#include "ui/setup/program_options_form.h"
#include "ui/setup/users_setup_form.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <algorithm>
#include <array>
#include <functional>
#include <tuple>
#include <span>

namespace {

// One menu entry: component name, language key of the caption, shortcut,
// and the caption to show where the language resource has no entry.
// A null name is a separator.
struct MenuEntry {
    const char* name;
    const char* key;
    const char* shortcut;
    const char* fallback = "";
};

constexpr MenuEntry kLabelMenu[] = {
    {"LabelNewItem", "mnuNew", "Ctrl+N"},
    {"LabelOpenItem", "mnuOpen", "Ctrl+O"},
    {"LabelImportItem", "mnuImport", "", "&Importuj..."},
    {"LabelSaveItem", "mnuSave", "Ctrl+S"},
    {"LabelSaveAsItem", "mnuSaveAs", ""},
    {"LabelCloseItem", "mnuClose", "Ctrl+F4"},
    {"LabelUsersItem", "mnuUsers", ""},
    {"LabelActivateEditItem", "mnuActivateEdit", ""},
    {"LabelChangePasswordItem", "mnuChangePassword", ""},
    {nullptr, nullptr, nullptr},
    {"LabelParamsItem", "mnuParameters", ""},
    {"LabelPropertiesItem", "mnuLabelProperties", ""},
    {"LabelProgramSettingsItem", "mnuProgramSettings", ""},
    {"LabelPrinterSetupItem", "mnuPrinterSettings", ""},
    {"LabelScalesSetupItem", "mnuScalesParameters", ""},
    {nullptr, nullptr, nullptr},
    {"LabelPrintItem", "mnuPrint", "Ctrl+P"},
};

constexpr MenuEntry kEditMenu[] = {
    {"EditUndoItem", "mnuUndo", "Ctrl+Z"},
    {nullptr, nullptr, nullptr},
    {"EditSelectAllItem", "mnuSelectAll", "Ctrl+A"},
    {"EditMoveAllItem", "mnuMoveAll", "Ctrl+W"},
    {"EditAlignItem", "mnuAlignment", ""},
    {"EditRotateItem", "mnuRotateLabel", ""},
    {"EditObjectsOrderItem", "mnuObjectsOrder", ""},
    {nullptr, nullptr, nullptr},
    {"EditCutItem", "mnuCut", "Ctrl+X"},
    {"EditCopyItem", "mnuCopy", "Ctrl+C"},
    {"EditDuplicateItem", "mnuDuplicate", "Ctrl+D"},
    {"EditCloneItem", "mnuClone", "Ctrl+K"},
    {"EditPasteItem", "mnuPaste", "Ctrl+V"},
    {"EditDeleteItem", "mnuDelete", "Del"},
    {nullptr, nullptr, nullptr},
    {"EditBringToFrontItem", "mnuBringToFront", ""},
    {"EditSendToBackItem", "mnuSendToBack", ""},
    {"EditPropertiesItem", "mnuProperties", "Return"},
};

constexpr MenuEntry kDatabaseMenu[] = {
    {"BaseOpenDatabaseItem", "mnuOpenDatabase", ""},
    {"BaseOpenODBCItem", "mnuOpenODBCDatabase", ""},
    {"BaseCloseDatabaseItem", "mnuCloseDatabase", ""},
    {"BaseViewItem", "mnuBrowse", ""},
};

constexpr MenuEntry kWindowMenu[] = {
    {"WindowCascadeItem", "mnuCascade", ""},
    {"WindowTileItem", "mnuTile", ""},
    {"WindowArrangeItem", "mnuArrangeIcons", ""},
    {"WindowMinimizeItem", "mnuMinimizeAll", ""},
};

constexpr MenuEntry kHelpMenu[] = {
    {"HelpContentsItem", "mnuContents", "F1"},
    {"HelpAboutItem", "mnuAbout", ""},
};

struct ZoomEntry {
    const char* name;
    const char* caption;
    double factor;
};
constexpr ZoomEntry kZooms[] = {
    {"Zoom25MItem", "   25%", 0.25}, {"Zoom50MItem", "   50%", 0.5}, {"Zoom75MItem", "   75%", 0.75},
    {"Zoom100MItem", " 100%", 1.0},  {"Zoom200MItem", " 200%", 2.0}, {"Zoom400MItem", " 400%", 4.0},
};

struct ToolEntry {
    const char* name;
    int tool;
    const char* hint;
};
constexpr ToolEntry kTools[] = {
    {"ArrowBtn", toolArrow, "hintArrow"},
    {"RectBtn", toolRectangle, "hintRectangle"},
    {"LineBtn", toolLine, "hintLine"},
    {"TextTTBtn", toolTextTT, "hintTextTT"},
    {"TextBtn", toolText, "hintText"},
    {"NumeratorBtn", toolCounter, "hintCounter"},
    {"BitmapBtn", toolBitmap, "hintBitmap"},
    {"BarcodeBtn", toolBarCode, "hintBarCode"},
    {"DateTimeBtn", toolDateTime, "hintDateTime"},
    {"AdvancedBarcodeBtn", toolAdvancedBarCode, "hintAdvancedBarCode"},
    {"AdvancedNumeratorBtn", toolAdvancedCounter, "hintAdvancedCounter"},
    {"AdvancedTextBtn", toolAdvancedText, "hintAdvancedText"},
    {"AdvancedTextTTBtn", toolAdvancedTextTT, "hintAdvancedTextTT"},
};

// The commands tool bar: the menu action each button runs and its hint.
struct CommandButton {
    const char* action;
    const char* hint;
};
constexpr CommandButton kCommandButtons[] = {
    {"LabelNewItem", "hintNewLabel"},          {"LabelOpenItem", "hintOpenLabel"},
    {"LabelSaveItem", "hintSaveLabel"},        {"LabelPrintItem", "hintPrintLabel"},
    {"LabelPrinterSetupItem", "hintPrinterSettings"}, {"LabelPropertiesItem", "hintLabelProperties"},
};

// Hints read "short| long": the tool tip and the status line.
QString ShortHint(const QString& hint) { return hint.section(QLatin1Char('|'), 0, 0).trimmed(); }
QString LongHint(const QString& hint) { return hint.section(QLatin1Char('|'), 1).trimmed(); }

constexpr const char* kCuttingNames[] = {"Off", "After job", "After labels"};
constexpr const char* kPaperNames[] = {"Label", "Continuous", "Reflective"};

int IndexOfName(const QString& text, std::span<const char* const> names)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (text == QLatin1String(names[i]))
            return int(i);
    return 0;
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    LoadLangResource();
    m_mdi = new QMdiArea;
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    BuildMenus();
    BuildToolBars();
    m_dataWindows = std::make_unique<DataWindows>(AttachDataWindows(*this));
    BuildStatusBar();
    ReadSettings();
    m_lastFolder = QDir::currentPath();
    m_recovery = std::make_unique<RecoveryStore>();
    m_recoveryTimer = new QTimer(this);
    m_recoveryTimer->setObjectName(QStringLiteral("RecoveryTimer"));
    // Seconds; at most a day, so that no setting overflows the timer.
    const int recoverySeconds =
        TIniFile::Program().ReadInteger(QStringLiteral("Settings"), QStringLiteral("RecoveryInterval"), 60);
    m_recoveryTimer->setInterval(1000 * std::clamp(recoverySeconds, 1, 24 * 60 * 60));
    connect(m_recoveryTimer, &QTimer::timeout, this, [this] {
        for (TMDIChild* child : Children())
            KeepRecoveryCopy(child);
    });
    m_recoveryTimer->start();
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &TMainForm::UpdateMenuItems);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TMainForm::UpdateMenuItems);
    UpdateMenuItems();
}

TMainForm::~TMainForm()
{
    // The label windows go while the menus they update still exist.
    disconnect(m_mdi, nullptr, this, nullptr);
    m_dataWindows->scales->StopScales();  // the scale reader stops before its label goes
    delete m_mdi;
}

QAction* TMainForm::Action(const QString& name) const
{
    return m_actions.value(name);
}

// ---- building ---------------------------------------------------------------

void TMainForm::BuildMenus()
{
    auto fill = [this](QMenu* menu, std::span<const MenuEntry> entries) {
        for (const MenuEntry& e : entries) {
            if (!e.name) {
                menu->addSeparator();
                continue;
            }
            QString caption = GetLangText(QLatin1String(e.key));
            if (caption.isEmpty())
                caption = QString::fromUtf8(e.fallback);
            QAction* action = menu->addAction(caption);
            action->setObjectName(QLatin1String(e.name));
            if (*e.shortcut)
                action->setShortcut(QKeySequence(QLatin1String(e.shortcut)));
            // Enabled once a command is attached to it.
            action->setEnabled(false);
            m_actions.insert(action->objectName(), action);
        }
    };
    auto on = [this](const char* name, auto handler) {
        if constexpr (std::is_member_function_pointer_v<decltype(handler)>)
            Attach(name, [this, handler] { (this->*handler)(); });
        else
            Attach(name, handler);
    };
    auto onSurface = [this, &on](const char* name, void (TLabelSurface::*command)()) {
        on(name, [this, command] {
            if (TMDIChild* child = ActiveChild())
                (child->Surface().*command)();
        });
    };

    QMenu* label = menuBar()->addMenu(GetLangText(QStringLiteral("mnuLabel")));
    label->setObjectName(QStringLiteral("LabelMenu"));
    fill(label, kLabelMenu);
    // The language resource has no captions for these two.
    for (const auto& [name, caption, keys] : {std::tuple{"LabelSaveToLogSetupItem", "Konfiguracja zapisu po wydruku", ""},
                                              std::tuple{"LabelPrintToKeyboardItem", "Drukuj do klawiaturki", "F11"}}) {
        m_actions.insert(QLatin1String(name), label->addAction(QString::fromUtf8(caption), QKeySequence(QLatin1String(keys))));
        m_actions.value(QLatin1String(name))->setObjectName(QLatin1String(name));
    }
    m_recentSeparator = label->addSeparator();
    for (int i = 0; i < kRecentCount; ++i) {
        QAction* item = label->addAction(QString());
        item->setObjectName(QStringLiteral("OpenedFile%1Item").arg(i + 1));
        m_actions.insert(item->objectName(), item);
        connect(item, &QAction::triggered, this, [this, i] {
            if (i < m_recent.size())
                OpenLabelFile(m_recent[i]);
        });
        m_recentItems << item;
    }
    label->addSeparator();
    fill(label, std::span<const MenuEntry>(std::array{MenuEntry{"LabelExitItem", "mnuExit", "Alt+F4"}}));

    m_editMenu = menuBar()->addMenu(GetLangText(QStringLiteral("mnuEdit")));
    m_editMenu->setObjectName(QStringLiteral("EditMenu"));
    fill(m_editMenu, kEditMenu);

    QMenu* view = menuBar()->addMenu(GetLangText(QStringLiteral("mnuView")));
    view->setObjectName(QStringLiteral("WidokMenu"));
    QMenu* zoom = view->addMenu(GetLangText(QStringLiteral("mnuZoom")));
    zoom->setObjectName(QStringLiteral("ZoomItem"));
    m_zoomGroup = new QActionGroup(this);
    for (const ZoomEntry& z : kZooms) {
        QAction* item = zoom->addAction(QString::fromLatin1(z.caption).trimmed());
        item->setObjectName(QLatin1String(z.name));
        item->setCheckable(true);
        item->setData(z.factor);
        m_zoomGroup->addAction(item);
        m_actions.insert(item->objectName(), item);
        connect(item, &QAction::triggered, this, [this, f = z.factor] { SetZoom(f); });
    }
    fill(view, std::span<const MenuEntry>(std::array{MenuEntry{"GridItem", "mnuGrid", ""}}));

    m_databaseMenu = menuBar()->addMenu(GetLangText(QStringLiteral("mnuDatabase")));
    m_databaseMenu->setObjectName(QStringLiteral("DatabaseMenu"));
    fill(m_databaseMenu, kDatabaseMenu);

    m_windowMenu = menuBar()->addMenu(GetLangText(QStringLiteral("mnuWindow")));
    m_windowMenu->setObjectName(QStringLiteral("WindowMenu"));
    fill(m_windowMenu, kWindowMenu);

    QMenu* help = menuBar()->addMenu(GetLangText(QStringLiteral("mnuHelp")));
    help->setObjectName(QStringLiteral("HelpMenu"));
    fill(help, kHelpMenu);

    on("LabelNewItem", [this] { LabelOptions(NewLabel(), true); });
    on("LabelOpenItem", &TMainForm::Open);
    on("LabelImportItem", &TMainForm::Import);
    on("LabelSaveItem", [this] { Save(false); });
    on("LabelSaveAsItem", [this] { Save(true); });
    on("LabelCloseItem", [this] { m_mdi->closeActiveSubWindow(); });
    on("LabelPrintItem", &TMainForm::Print);
    on("LabelPrintToKeyboardItem", [this] {
        if (TMDIChild* child = ActiveChild()) {
            KeepRecoveryCopy(child);
            LabelPrintToKeyboard(this, child->Label(), GlobalPrintState());
        }
    });
    on("LabelSaveToLogSetupItem", [this] {
        if (TMDIChild* child = ActiveChild())
            TSaveToLogSetupForm(this).Run(child->Label());
    });
    on("LabelParamsItem", [this] {
        TMDIChild* child = ActiveChild();
        TCmdLineParamsForm(this).Run(child ? &child->Label() : nullptr);
    });
    on("LabelExitItem", &QWidget::close);
    on("EditUndoItem", [this] {
        if (TMDIChild* child = ActiveChild())
            child->Label().UndoStack().undo();
    });
    onSurface("EditSelectAllItem", &TLabelSurface::SelectAll);
    onSurface("EditCutItem", &TLabelSurface::CutSelected);
    onSurface("EditCopyItem", &TLabelSurface::CopySelected);
    onSurface("EditDuplicateItem", &TLabelSurface::DuplicateSelected);
    onSurface("EditCloneItem", &TLabelSurface::CloneSelected);
    onSurface("EditPasteItem", &TLabelSurface::Paste);
    onSurface("EditDeleteItem", &TLabelSurface::DeleteSelected);
    onSurface("EditBringToFrontItem", &TLabelSurface::BringToFront);
    onSurface("EditSendToBackItem", &TLabelSurface::SendToBack);
    onSurface("EditPropertiesItem", &TLabelSurface::EditProperties);
    on("WindowCascadeItem", [this] { m_mdi->cascadeSubWindows(); });
    on("WindowTileItem", [this] { m_mdi->tileSubWindows(); });
    on("WindowMinimizeItem", [this] {
        const QList<QMdiSubWindow*> windows = m_mdi->subWindowList();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            (*it)->showMinimized();
    });
    on("HelpAboutItem", &TMainForm::About);
    on("LabelUsersItem", [this] { TUsersSetupForm(this).Run(); });
    // Nothing asks for a login yet: the account items stay out of sight.
    for (const char* name : {"LabelUsersItem", "LabelActivateEditItem", "LabelChangePasswordItem"})
        m_actions.value(QLatin1String(name))->setVisible(false);
    m_alignForm = new TAlignForm(this);
    m_moveAllDlg = new TMoveAllDlg(this);
    m_gridForm = new TGridForm(this);
    m_rotateForm = new TRotateForm(this);
    m_labelOptionsDlg = new TLabelOptionsDlg(this);
    m_programOptionsForm = new TProgramOptionsForm(this);
    on("LabelProgramSettingsItem", [this] {
        TMDIChild* child = ActiveChild();
        int model = child ? child->Label().PrinterType() : m_defaultPrinter;
        if (model < 0)
            model = PrinterTypeByName(QStringLiteral("Citizen CLP 2001 (200 dpi)"));
        if (m_programOptionsForm->Run(model))
            for (TMDIChild* c : Children())
                c->Surface().InvalidateSheet();  // the background may have changed
    });
    m_printerSetupDlg = new TPrinterSetupDlg(this);
    on("LabelPrinterSetupItem", [this] {
        if (TMDIChild* child = ActiveChild())
            m_printerSetupDlg->Run(child->Label());
    });
    on("LabelPropertiesItem", [this] {
        if (TMDIChild* child = ActiveChild())
            LabelOptions(child, false);
    });
    on("EditMoveAllItem", [this] {
        TMDIChild* child = ActiveChild();
        if (!child)
            return;
        if (const std::optional<QPoint> offset = m_moveAllDlg->Run())
            child->Surface().MoveAll(offset->x(), offset->y());
    });
    on("EditAlignItem", [this] {
        TMDIChild* child = ActiveChild();
        if (!child || child->Surface().Selection().empty())
            return;
        if (const auto choice = m_alignForm->Run())
            child->Surface().Align(choice->first, choice->second);
    });
    on("EditRotateItem", [this] {
        TMDIChild* child = ActiveChild();
        if (!child)
            return;
        if (const std::optional<int> angle = m_rotateForm->Run()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            child->Surface().RotateLabel(*angle);
            QApplication::restoreOverrideCursor();
        }
    });
    on("EditObjectsOrderItem", [this] {
        TMDIChild* child = ActiveChild();
        if (!child)
            return;
        QStringList names;
        for (const auto& o : child->Label().Objects())
            names << o->ObjectName;
        if (const std::optional<QStringList> order = RunObjectsOrderDialog(names, this))
            child->Surface().SetObjectOrder(*order);
    });
    on("GridItem", [this] {
        if (!m_gridForm->Run(EditorGrid()))
            return;
        TIniFile ini = TIniFile::Program();
        WriteGridSettings(ini, EditorGrid());
        for (TMDIChild* child : Children())
            child->Surface().InvalidateSheet();
    });

    // Redo has no menu entry of its own; the key takes back an undo.
    auto* redo = new QAction(this);
    redo->setObjectName(QStringLiteral("EditRedoItem"));
    redo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    connect(redo, &QAction::triggered, this, [this] {
        if (TMDIChild* child = ActiveChild())
            child->Label().UndoStack().redo();
    });
    addAction(redo);
    m_actions.insert(redo->objectName(), redo);
}

void TMainForm::BuildToolBars()
{
    QToolBar* commands = addToolBar(QStringLiteral("Commands"));
    commands->setObjectName(QStringLiteral("CommandsBar"));
    for (const CommandButton& b : kCommandButtons) {
        QAction* action = m_actions.value(QLatin1String(b.action));
        const QString hint = GetLangText(QLatin1String(b.hint));
        action->setToolTip(ShortHint(hint));
        action->setStatusTip(LongHint(hint));
        commands->addAction(action);
    }
    auto* zoomButton = new QToolButton;
    zoomButton->setObjectName(QStringLiteral("ZoomBtn"));
    zoomButton->setText(QStringLiteral("%"));
    zoomButton->setToolTip(ShortHint(GetLangText(QStringLiteral("hintZoom"))));
    zoomButton->setStatusTip(LongHint(GetLangText(QStringLiteral("hintZoom"))));
    zoomButton->setMenu(findChild<QMenu*>(QStringLiteral("ZoomItem")));
    zoomButton->setPopupMode(QToolButton::InstantPopup);
    commands->addWidget(zoomButton);
    QAction* exit = m_actions.value(QStringLiteral("LabelExitItem"));
    exit->setToolTip(ShortHint(GetLangText(QStringLiteral("hintExit"))));
    exit->setStatusTip(LongHint(GetLangText(QStringLiteral("hintExit"))));
    commands->addAction(exit);
    QAction* side = commands->addAction(style()->standardIcon(QStyle::SP_BrowserReload), QString());
    side->setObjectName(QStringLiteral("SideBtn"));
    side->setVisible(false);
    m_actions.insert(side->objectName(), side);
    connect(side, &QAction::triggered, this, [this] {
        if (TMDIChild* child = ActiveChild())
            child->Surface().SwitchSide();
    });

    // Down the left side: in a row beside the other bars the tools went
    // into the overflow menu of any window narrower than a wide screen.
    auto* objects = new QToolBar(QStringLiteral("Objects"), this);
    addToolBar(Qt::LeftToolBarArea, objects);
    objects->setObjectName(QStringLiteral("ObjectsBar"));
    m_toolGroup = new QActionGroup(this);
    for (const ToolEntry& t : kTools) {
        const QString hint = GetLangText(QLatin1String(t.hint));
        QAction* action = objects->addAction(ShortHint(hint));
        action->setObjectName(QLatin1String(t.name));
        action->setToolTip(ShortHint(hint));
        action->setStatusTip(LongHint(hint));
        action->setCheckable(true);
        action->setData(t.tool);
        m_toolGroup->addAction(action);
        m_actions.insert(action->objectName(), action);
        connect(action, &QAction::triggered, this, [this, tool = t.tool] { SetTool(tool); });
    }
    m_actions.value(QStringLiteral("ArrowBtn"))->setChecked(true);

    // Commands straight to the printer: present, waiting for their port work.
    QToolBar* printer = addToolBar(QStringLiteral("Printer"));
    printer->setObjectName(QStringLiteral("PrinterBar"));
    const std::pair<const char*, QStyle::StandardPixmap> printerButtons[] = {
        {"ResetBtn", QStyle::SP_BrowserReload}, {"PauseBtn", QStyle::SP_MediaPause},
        {"FeedBtn", QStyle::SP_ArrowDown},      {"StopBtn", QStyle::SP_MediaStop},
        {"TestBtn", QStyle::SP_FileIcon},
    };
    for (const auto& [name, icon] : printerButtons) {
        QAction* action = printer->addAction(style()->standardIcon(icon), QString());
        action->setObjectName(QLatin1String(name));
        action->setEnabled(false);
        m_actions.insert(action->objectName(), action);
    }
    const std::pair<const char*, PrinterBarCommand> printerCommands[] = {
        {"ResetBtn", PrinterBarCommand::Reset}, {"PauseBtn", PrinterBarCommand::Pause},
        {"FeedBtn", PrinterBarCommand::Feed},   {"StopBtn", PrinterBarCommand::Stop},
    };
    for (const auto& entry : printerCommands)
        Attach(entry.first, [this, command = entry.second] {
            if (TMDIChild* child = ActiveChild())
                SendPrinterBarCommand(child->Label(), command);
        });
    Attach("TestBtn", [this] {
        if (TMDIChild* child = ActiveChild())
            PrintPrinterTestLabel(child->Label());
    });
}

void TMainForm::Attach(const char* name, std::function<void()> command)
{
    QAction* action = m_actions.value(QLatin1String(name));
    action->setEnabled(true);
    action->setProperty("implemented", true);
    connect(action, &QAction::triggered, this, std::move(command));
}

void TMainForm::BuildStatusBar()
{
    m_statusLine = new QLabel;
    m_sidePanel = new QLabel;
    m_coordinates = new QLabel;
    m_dpiPanel = new QLabel;
    m_statusLine->setObjectName(QStringLiteral("StatusLine"));
    m_sidePanel->setObjectName(QStringLiteral("SidePanel"));
    m_coordinates->setObjectName(QStringLiteral("Coordinates"));
    m_dpiPanel->setObjectName(QStringLiteral("DPIPanel"));
    m_coordinates->setMinimumWidth(320);
    statusBar()->addWidget(m_statusLine, 1);
    statusBar()->addPermanentWidget(m_sidePanel);
    statusBar()->addPermanentWidget(m_coordinates);
    statusBar()->addPermanentWidget(m_dpiPanel);
}

// ---- settings -------------------------------------------------------------

void TMainForm::ReadSettings()
{
    const TIniFile ini = TIniFile::Program();
    const QString settings = QStringLiteral("Settings");
    setWindowTitle(ini.ReadString(settings, QStringLiteral("Title"), GetLangText(QStringLiteral("strAppTitle"))));
    QApplication::setApplicationDisplayName(windowTitle());
    m_defaultPrinter = PrinterTypeByName(
        ini.ReadString(settings, QStringLiteral("LastPrinter"), QStringLiteral("Citizen CLP 2001 (200 dpi)")));
    const QString label = QStringLiteral("Label");
    m_defaultWidth = ini.ReadInteger(label, QStringLiteral("Width"), 600);
    m_defaultHeight = ini.ReadInteger(label, QStringLiteral("Height"), 400);
    m_defaultPaper = IndexOfName(ini.ReadString(label, QStringLiteral("Paper"), QStringLiteral("Label")), kPaperNames);
    m_cutting = IndexOfName(ini.ReadString(label, QStringLiteral("Cutting"), QStringLiteral("Off")), kCuttingNames);
    m_cutNumber = ini.ReadInteger(label, QStringLiteral("CutNumber"), 1);
    m_recent.clear();
    for (int i = 1; i <= kRecentCount; ++i)
        m_recent << ini.ReadString(QStringLiteral("LastFiles"), QString::number(i));
    RebuildRecentItems();
    ReadGridSettings(ini, EditorGrid());
}

void TMainForm::WriteSettings()
{
    TIniFile ini = TIniFile::Program();
    QList<IniValue> values;
    if (m_defaultPrinter >= 0)
        values.append({QStringLiteral("Settings"), QStringLiteral("LastPrinter"), PrinterModelName(m_defaultPrinter)});
    values.append({QStringLiteral("Label"), QStringLiteral("Cutting"), QLatin1String(kCuttingNames[m_cutting])});
    values.append({QStringLiteral("Label"), QStringLiteral("CutNumber"), QString::number(m_cutNumber)});
    for (int i = 0; i < kRecentCount; ++i)
        values.append({QStringLiteral("LastFiles"), QString::number(i + 1), m_recent.value(i)});
    ini.WriteValues(values);
    WriteGridSettings(ini, EditorGrid());
}

// ---- recent files -----------------------------------------------------------

void TMainForm::AddRecentFile(const QString& path)
{
    const int at = m_recent.indexOf(path);
    m_recent.removeAt(at >= 0 ? at : kRecentCount - 1);
    m_recent.prepend(path);
    RebuildRecentItems();
}

void TMainForm::RebuildRecentItems()
{
    while (m_recent.size() < kRecentCount)
        m_recent << QString();
    for (int i = 0; i < kRecentCount; ++i) {
        m_recentItems[i]->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(m_recent[i]));
        m_recentItems[i]->setVisible(!m_recent[i].isEmpty());
    }
    m_recentSeparator->setVisible(!m_recent[0].isEmpty());
}

// ---- label windows ------------------------------------------------------------

TMDIChild* TMainForm::ActiveChild() const
{
    QMdiSubWindow* window = m_mdi->activeSubWindow();
    return window ? qobject_cast<TMDIChild*>(window->widget()) : nullptr;
}

QList<TMDIChild*> TMainForm::Children() const
{
    QList<TMDIChild*> children;
    for (QMdiSubWindow* window : m_mdi->subWindowList())
        if (auto* child = qobject_cast<TMDIChild*>(window->widget()))
            children << child;
    return children;
}

TMDIChild* TMainForm::AddChild(std::unique_ptr<TLabel> label)
{
    auto* child = new TMDIChild(std::move(label));
    TLabelSurface& surface = child->Surface();
    surface.SetTool(m_tool);
    connect(&surface, &TLabelSurface::coordinatesChanged, m_coordinates, &QLabel::setText);
    connect(&surface, &TLabelSurface::selectionChanged, this, &TMainForm::UpdateMenuItems);
    connect(&surface, &TLabelSurface::alignRequested, this, [this] { Action(QStringLiteral("EditAlignItem"))->trigger(); });
    connect(&surface, &TLabelSurface::toolFinished, this, [this] {
        SetTool(toolArrow);
        m_actions.value(QStringLiteral("ArrowBtn"))->setChecked(true);
    });
    connect(&child->Label().UndoStack(), &QUndoStack::indexChanged, this, &TMainForm::UpdateMenuItems);
    connect(child, &QObject::destroyed, this, [this] { QMetaObject::invokeMethod(this, &TMainForm::UpdateMenuItems, Qt::QueuedConnection); });
    QMdiSubWindow* window = m_mdi->addSubWindow(child);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The defaults for the next label follow the last one closed.
    connect(child, &TMDIChild::closing, this, [this, child] { ChildClosing(child); });
    window->resize(640, 480);
    window->show();
    m_mdi->setActiveSubWindow(window);
    UpdateMenuItems();
    return child;
}

void TMainForm::ChildClosing(TMDIChild* child)
{
    const TLabel& label = child->Label();
    m_recovery->Remove(label);
    m_defaultPrinter = label.PrinterType();
    m_defaultWidth = label.WidthMM;
    m_defaultHeight = label.HeightMM;
    m_defaultPaper = std::min<int>(label.PaperKind, 2);
    TIniFile ini = TIniFile::Program();
    ini.WriteValues({
        {QStringLiteral("Settings"), QStringLiteral("LastPrinter"), PrinterModelName(m_defaultPrinter)},
        {QStringLiteral("Label"), QStringLiteral("Width"), QString::number(m_defaultWidth)},
        {QStringLiteral("Label"), QStringLiteral("Height"), QString::number(m_defaultHeight)},
        {QStringLiteral("Label"), QStringLiteral("Paper"), QLatin1String(kPaperNames[m_defaultPaper])},
    });
}

TMDIChild* TMainForm::NewLabel()
{
    auto label = std::make_unique<TLabel>();
    ++m_newLabelCounter;
    const QString caption = GetLangText(QStringLiteral("strTempLabel")) + QString::number(m_newLabelCounter) +
                            QStringLiteral(".tgl");
    label->FileName = ProgramFile(caption);
    label->NeverSaved = true;
    label->WidthMM = m_defaultWidth;
    label->HeightMM = m_defaultHeight;
    label->PaperKind = uint8_t(m_defaultPaper);
    if (m_defaultPrinter >= 0)
        label->SetPrinterModel(m_defaultPrinter);
    label->Cutting = uint8_t(m_cutting);
    label->CutEvery = m_cutNumber;
    ApplyScalesDefaults(*label, TIniFile::Program());
    // The defaults are where a new label starts, not an edit of it.
    label->UndoStack().clear();
    label->ClearModified();
    return AddChild(std::move(label));
}

bool TMainForm::OpenLabelFile(const QString& path, bool import)
{
    if (!import) {
        std::vector<const TLabel*> open;
        const QList<TMDIChild*> children = Children();
        for (TMDIChild* child : children)
            open.push_back(&child->Label());
        const int found = FindOpenLabel(open, path);
        if (found >= 0) {
            m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(children[found]->parentWidget()));
            return true;
        }
    }
    if (!QFileInfo::exists(path)) {
        CurrentPrompter().message(WarningCaption(),
                                  GetLangText(QStringLiteral("strFileNotFound")).replace(QLatin1String("%s"), path));
        return false;
    }
    std::unique_ptr<TLabel> label;
    if (import) {
        label = ImportLabelFile(path, m_newLabelCounter);
    } else {
        label = ::OpenLabelFile(path);
        AddRecentFile(path);
    }
    if (!label)
        return false;
    AddChild(std::move(label));
    return true;
}

void TMainForm::Open()
{
    const TIniFile ini = TIniFile::Program();
    QString folder;
    switch (ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("WhereLabels"), 0)) {
    case 1:
        folder = m_recent.value(0).isEmpty() ? m_lastFolder : QFileInfo(m_recent[0]).absolutePath();
        break;
    case 2:
        folder = ini.ReadString(QStringLiteral("Settings"), QStringLiteral("LabelsPath"), ProgramFolder());
        break;
    default:
        folder = ProgramFolder();
    }
    const QStringList files = QFileDialog::getOpenFileNames(
        this, GetLangText(QStringLiteral("strOpen")), folder,
        GetLangText(QStringLiteral("strLabelFiles")) + QStringLiteral(" (*.tgl);;XML (*.xml *.XML);;") +
            GetLangText(QStringLiteral("strAllFiles")) + QStringLiteral(" (*)"));
    for (const QString& file : files) {
        OpenLabelFile(file);
        m_lastFolder = QFileInfo(file).absolutePath();
    }
}

void TMainForm::Import()
{
    const QStringList files = QFileDialog::getOpenFileNames(
        this, GetLangText(QStringLiteral("strOpen")), m_lastFolder,
        GetLangText(QStringLiteral("strLabelFiles")) + QStringLiteral(" (*.tgl);;") +
            GetLangText(QStringLiteral("strAllFiles")) + QStringLiteral(" (*)"));
    for (const QString& file : files) {
        OpenLabelFile(file, true);
        m_lastFolder = QFileInfo(file).absolutePath();
    }
}

void TMainForm::Save(bool askName)
{
    TMDIChild* child = ActiveChild();
    if (!child)
        return;
    TLabel& label = child->Label();
    if (!askName && SaveLabel(label) != SaveResult::NeedsName) {
        child->UpdateTitle();
        KeepRecoveryCopy(child);
        return;
    }
    const QString chosen = QFileDialog::getSaveFileName(
        this, GetLangText(QStringLiteral("mnuSaveAs")).remove(QLatin1Char('&')), label.FileName,
        GetLangText(QStringLiteral("strLabelFiles")) + QStringLiteral(" (*.tgl)"));
    if (chosen.isEmpty())
        return;
    if (SaveLabelAs(label, chosen))
        AddRecentFile(label.FileName);
    child->UpdateTitle();
    KeepRecoveryCopy(child);
}

void TMainForm::Print()
{
    TMDIChild* child = ActiveChild();
    if (!child)
        return;
    KeepRecoveryCopy(child);
    DesignerPrintInteraction interaction(this, statusBar());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EtykietaDrukujClick(child->Label(), GlobalPrintState(), interaction);
    QApplication::restoreOverrideCursor();
    // Printing refreshes counters, dates and database values in place.
    child->Surface().InvalidateSheet();
    statusBar()->clearMessage();
}

void TMainForm::LabelOptions(TMDIChild* child, bool newLabel)
{
    m_labelOptionsDlg->Fill(child->Label(), newLabel, newLabel ? m_defaultPrinter : child->Label().Printer);
    if (m_labelOptionsDlg->exec() != QDialog::Accepted) {
        if (newLabel) {
            // Nothing of the discarded label may become the next default.
            disconnect(child, &TMDIChild::closing, this, nullptr);
            child->parentWidget()->close();
        }
        return;
    }
    ApplyLabelOptions(child->Label(), m_labelOptionsDlg->Options(), newLabel, TIniFile::Program());
    m_defaultPrinter = child->Label().PrinterType();
    UpdateMenuItems();
}

void TMainForm::KeepRecoveryCopy(TMDIChild* child)
{
    const TLabel& label = child->Label();
    if (!label.IsModified()) {
        m_recovery->Remove(label);
        return;
    }
    // Editing goes on whatever happens to the copy: the status line says it.
    QString error;
    const bool written = m_recovery->Write(label, &error);
    if (!written)
        m_statusLine->setText(RecoveryWriteFailure(label, error));
    else if (m_recoveryFailed)
        m_statusLine->clear();
    m_recoveryFailed = !written;
}

void TMainForm::OfferRecoveryCopies()
{
    for (const RecoveryCopy& copy : m_recovery->TakeLeftovers()) {
        if (CurrentPrompter().yesNo(WarningCaption(), RecoveryQuestion(copy)) != Answer::Yes) {
            m_recovery->Discard(copy);
            continue;
        }
        QString error;
        if (std::unique_ptr<TLabel> label = m_recovery->Restore(copy, &error))
            AddChild(std::move(label));
        else
            CurrentPrompter().message(ErrorCaption(), RecoveryReadFailure(copy, error));
    }
}

void TMainForm::SetTool(int tool)
{
    m_tool = tool;
    for (TMDIChild* child : Children())
        child->Surface().SetTool(tool);
}

void TMainForm::SetZoom(double zoom)
{
    if (TMDIChild* child = ActiveChild())
        child->SetZoom(zoom);
    UpdateMenuItems();
}

void TMainForm::About()
{
    QMessageBox::about(this, GetLangText(QStringLiteral("mnuAbout")).remove(QLatin1Char('&')),
                       GetLangText(QStringLiteral("strLabels")) + QLatin1Char('\n') +
                           QString::asprintf(GetLangText(QStringLiteral("strVersion")).toUtf8().constData(), 2, 97,
                                             "95/98/NT/XP"));
}

// ---- menu state -------------------------------------------------------------

void TMainForm::UpdateMenuItems()
{
    TMDIChild* child = ActiveChild();
    const bool any = child != nullptr;
    auto enable = [this](const char* name, bool on) {
        if (QAction* a = m_actions.value(QLatin1String(name)); a && a->property("implemented").toBool())
            a->setEnabled(on);
    };
    for (const char* name : {"LabelSaveItem", "LabelSaveAsItem", "LabelCloseItem", "LabelPrintItem",
                             "LabelPropertiesItem", "LabelPrinterSetupItem", "LabelPrintToKeyboardItem",
                             "LabelSaveToLogSetupItem", "ResetBtn", "PauseBtn", "FeedBtn", "StopBtn", "TestBtn"})
        enable(name, any);
    for (QAction* a : m_toolGroup->actions())
        a->setEnabled(any);
    for (QAction* a : m_zoomGroup->actions())
        a->setEnabled(any);
    if (QWidget* zoomButton = findChild<QWidget*>(QStringLiteral("ZoomBtn")))
        zoomButton->setEnabled(any);
    m_editMenu->menuAction()->setVisible(any);
    m_windowMenu->menuAction()->setVisible(any);
    m_databaseMenu->menuAction()->setVisible(any);

    const size_t selected = any ? child->Surface().Selection().size() : 0;
    for (const char* name : {"EditCutItem", "EditCopyItem", "EditDuplicateItem", "EditCloneItem", "EditDeleteItem",
                             "EditBringToFrontItem", "EditSendToBackItem"})
        enable(name, selected > 0);
    enable("EditPropertiesItem",
           selected == 1 && PropertyEditors::Has(ObjectType(child->Surface().Selection().front()->Type)));
    enable("EditPasteItem", any && ClipboardCanPaste());
    enable("EditUndoItem", any && child->Label().UndoStack().canUndo());
    enable("EditSelectAllItem", any);
    enable("EditMoveAllItem", any);
    enable("EditObjectsOrderItem", any);
    enable("EditRotateItem", any);
    enable("GridItem", any);
    enable("EditAlignItem", selected > 0);
    for (const char* name : {"BaseOpenDatabaseItem", "BaseOpenODBCItem"})
        enable(name, any);
    for (const char* name : {"BaseCloseDatabaseItem", "BaseViewItem"})
        enable(name, any && DatabaseMenuEnabled(child->Label()));

    for (QAction* a : m_zoomGroup->actions())
        a->setChecked(any && a->data().toDouble() == child->Zoom());
    bool backSide = false;
    if (any)
        for (const auto& o : child->Label().Objects())
            backSide = backSide || o->Side == sBack;
    m_actions.value(QStringLiteral("SideBtn"))->setVisible(backSide);
    m_dpiPanel->setText(any ? GetLangText(QStringLiteral("strCurrentResolution")) +
                                  QStringLiteral(": %1 dpi").arg(child->Label().Dpi())
                            : QString());
    if (!any) {
        m_sidePanel->clear();
        m_coordinates->clear();
    }
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    m_mdi->closeAllSubWindows();
    if (!m_mdi->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    WriteSettings();
    event->accept();
}
