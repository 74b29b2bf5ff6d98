#pragma once
// The program options: default folders, printing defaults for all labels
// and the editor background, all in [Settings] of the settings file. Read
// afresh every time it opens; OK writes every key in one rewrite.
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

class TProgramOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TProgramOptionsForm(QWidget* parent = nullptr);

    // `model`: the active label's printer model, or the default one; its
    // speeds and heat levels fill the lists.
    void Load(int model);
    // Load, show modally; true when confirmed.
    bool Run(int model);
    void accept() override;

private:
    struct FolderChoice {
        QButtonGroup* radios = nullptr;
        int fixedId = 2;
        QLineEdit* edit = nullptr;
        QToolButton* browse = nullptr;
    };
    FolderChoice AddFolderGroup(const char* titleKey, const char* boxName,
                                std::initializer_list<std::pair<const char*, const char*>> radios, int fixedId,
                                const char* editName, const char* dialogKey);
    void FollowFixed(const FolderChoice& choice);
    QCheckBox* AddCheck(const QString& caption, const char* name);

    int m_model = 0;
    FolderChoice m_labels, m_graphics, m_database;
    QCheckBox* m_openLast = nullptr;
    QCheckBox* m_showDbWindow = nullptr;
    QLineEdit* m_startDatabase = nullptr;
    QCheckBox* m_portWithLabel = nullptr;
    QCheckBox* m_selectAskText = nullptr;
    QCheckBox* m_globalHeat = nullptr;
    QComboBox* m_heat = nullptr;
    QCheckBox* m_globalSpeed = nullptr;
    QComboBox* m_speed = nullptr;
    QCheckBox* m_globalPrinter = nullptr;
    QComboBox* m_printer = nullptr;
    QCheckBox* m_as400 = nullptr;
    QCheckBox* m_backgroundActive = nullptr;
    QCheckBox* m_backgroundStretch = nullptr;
    QLineEdit* m_backgroundPicture = nullptr;
    QVBoxLayout* m_column = nullptr;  // the column controls are added to
};
