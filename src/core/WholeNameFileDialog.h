#pragma once
#include <QFileDialog>
#include <optional>

// Qt's own file dialog reads double quotes in the name field as separators of several names
// ("a" "b"), so a file whose name holds quotes could neither be opened nor saved under that name.
// This dialog takes such a name whole where it can only mean one file.
class WholeNameFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    WholeNameFileDialog(QWidget *parent, const QString &caption, const QString &start, const QString &filter);
    // The chosen files after exec(): the whole typed name, or what the dialog itself chose.
    QStringList chosenFiles() const;

    // The path a typed text stands for when it is taken whole: a name with quotes that names an
    // existing file (open and save), or any name with quotes when saving unless it is just one
    // name in quotes. Empty optional where the dialog's own rules apply.
    static std::optional<QString> WholeTypedName(const QString &typed, const QString &folder, bool saving);

public slots:
    void accept() override;

private:
    void keepOkButtonOn();
    QString m_whole;
};
