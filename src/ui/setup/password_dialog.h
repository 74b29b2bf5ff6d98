#pragma once
// Entry of a new password for one account. When the account has one, the
// old password must be typed first; the new one is typed twice.
#include <QDialog>
#include <optional>

class QLineEdit;
class QLabel;

class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget* parent = nullptr);

    // `stored` is the account's password in its stored form.
    void Fill(const QString& stored);
    // The new password as typed, once the dialog ended with OK.
    QString NewPassword() const;
    // Fill, show modally; the new password on OK.
    static std::optional<QString> Run(QWidget* parent, const QString& stored);

    void accept() override;

private:
    QString m_stored;
    QLabel* m_oldLabel = nullptr;
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirm = nullptr;
};
