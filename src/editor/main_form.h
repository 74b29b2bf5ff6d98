#pragma once
// The frame of the designer: menus, tool bars, status bar, recent files and
// the label windows in a multi-document area. Every label command goes to
// the active label window.
#include <QMainWindow>
#include <QStringList>
#include <functional>

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class RecoveryStore;
class TAlignForm;
class TGridForm;
class TLabel;
class TLabelOptionsDlg;
class TMDIChild;
class TMoveAllDlg;
class TPrinterSetupDlg;
class TProgramOptionsForm;
class TRotateForm;
struct DataWindows;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kRecentCount = 4;

    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Opens a label (or brings its window to the front); false when it
    // could not be read. An import reads an old file as a new label.
    bool OpenLabelFile(const QString& path, bool import = false);
    void AddRecentFile(const QString& path);
    const QStringList& RecentFiles() const { return m_recent; }
    TMDIChild* NewLabel();
    TMDIChild* ActiveChild() const;
    QList<TMDIChild*> Children() const;
    void SetZoom(double zoom);
    void UpdateMenuItems();
    // An action by its component name (LabelNewItem, RectBtn, …).
    QAction* Action(const QString& name) const;
    QLabel* CoordinatesPanel() const { return m_coordinates; }
    // At start: offers each recovery copy a designer left behind.
    void OfferRecoveryCopies();
    RecoveryStore& Recovery() const { return *m_recovery; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBars();
    void BuildStatusBar();
    void ReadSettings();
    void WriteSettings();
    void RebuildRecentItems();
    TMDIChild* AddChild(std::unique_ptr<TLabel> label);
    void ChildClosing(TMDIChild* child);
    void Open();
    // Old-format files become new labels, named like new ones.
    void Import();
    // The command of a menu item or button: it is enabled from now on.
    void Attach(const char* name, std::function<void()> command);
    void Save(bool askName);
    void Print();
    void SetTool(int tool);
    void About();
    // The label options of a label window; a new label whose options are
    // cancelled is discarded with its window.
    void LabelOptions(TMDIChild* child, bool newLabel);
    // A changed label gets a fresh recovery copy, an unchanged one loses it.
    void KeepRecoveryCopy(TMDIChild* child);

    QMdiArea* m_mdi = nullptr;
    QMap<QString, QAction*> m_actions;
    QActionGroup* m_zoomGroup = nullptr;
    QActionGroup* m_toolGroup = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_databaseMenu = nullptr;
    QAction* m_recentSeparator = nullptr;
    QList<QAction*> m_recentItems;
    QLabel* m_statusLine = nullptr;
    QLabel* m_sidePanel = nullptr;
    QLabel* m_coordinates = nullptr;
    QLabel* m_dpiPanel = nullptr;

    // Made once and reused; each resets its fields when run.
    TAlignForm* m_alignForm = nullptr;
    TMoveAllDlg* m_moveAllDlg = nullptr;
    TGridForm* m_gridForm = nullptr;
    TRotateForm* m_rotateForm = nullptr;
    TLabelOptionsDlg* m_labelOptionsDlg = nullptr;
    TProgramOptionsForm* m_programOptionsForm = nullptr;
    TPrinterSetupDlg* m_printerSetupDlg = nullptr;
    std::unique_ptr<DataWindows> m_dataWindows;
    std::unique_ptr<RecoveryStore> m_recovery;
    QTimer* m_recoveryTimer = nullptr;
    bool m_recoveryFailed = false;

    QStringList m_recent;
    QString m_lastFolder;
    int m_newLabelCounter = 0;
    int m_defaultPrinter = -1;
    int m_defaultWidth = 600, m_defaultHeight = 400;
    int m_defaultPaper = 0;
    int m_cutting = 0, m_cutNumber = 1;
    int m_tool = 0;
};
