// The file dialogs of the model's questions, through the toolkit's own
// (non-native) dialog: filters, the filter shown first, the folder, the
// proposed name and the default extension.
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "tests/ui/ModalAnswer.h"
#include "ui/DialogQuestions.h"
#include "ui/FileFilters.h"
#include "ui/MyMessageDlg.h"

class FileDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void FilterTextsBecomeNameFilters();
  void SaveDialogOffersTheRequestedFilterFolderAndName();
  void CancelledDialogGivesNothing();
};

// Each "label|patterns" pair becomes one name filter "label (patterns)", with the patterns'
// semicolons and spaces turned into single spaces.
void FileDialogTest::FilterTextsBecomeNameFilters() {
  QCOMPARE(NameFilters(QStringLiteral("Text File|*.dat; *.txt; *.xy; *.in; *.out; *.prn; *.csv")),
           QStringList{QStringLiteral("Text File (*.dat *.txt *.xy *.in *.out *.prn *.csv)")});
  // A label that already holds parentheses keeps them, and the patterns are still appended, giving
  // two parenthesised groups.
  QCOMPARE(NameFilters(QStringLiteral("Graph configuration file (*.qpf)|*.qpf;*.fig|Slide-show file (*.fgs)|*.fgs")),
           (QStringList{QStringLiteral("Graph configuration file (*.qpf) (*.qpf *.fig)"),
                        QStringLiteral("Slide-show file (*.fgs) (*.fgs)")}));
  QCOMPARE(NameFilters(QStringLiteral("PDF|*.pdf")), QStringList{QStringLiteral("PDF (*.pdf)")});
  // An empty filter text still yields one catch-all filter, so the dialog never shows an empty
  // list.
  QCOMPARE(NameFilters(QString()), QStringList{QStringLiteral("All files (*)")});
}

void FileDialogTest::SaveDialogOffersTheRequestedFilterFolderAndName() {
  QTemporaryDir dir;
  TMyMessageDlg box;
  DialogQuestions questions(nullptr, box);
  FileDialogRequest request;
  request.title = "Save";
  request.folder = dir.path().toStdString();
  request.filter = "Figure property file|*.qpf;*.fig|Slide-show file|*.fgs|Compressed back-up file|*.fgb|Text "
                   "file|*.txt; *.prn; *.csv; *.xy; *.dat";
  request.filterIndex = 4;
  request.fileName = "Pasted data.csv";
  request.defaultExt = ".csv";
  QString filter, folder, title;
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    filter = dialog->selectedNameFilter();
    folder = dialog->directory().absolutePath();
    title = dialog->windowTitle();
    // The name edit can be found by object name only because the dialog is the toolkit's widget
    // dialog, as checked just above.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name != nullptr);
    QCOMPARE(name->text(), QStringLiteral("Pasted data.csv"));
    // A name typed without an extension gets the default ".csv" appended, giving "numbers.csv" in
    // the requested folder.
    name->setText(QStringLiteral("numbers"));
    QTest::keyClick(name, Qt::Key_Return);
  });
  const std::optional<std::string> chosen = questions.ChooseSaveFile(request);
  QCOMPARE(filter, QStringLiteral("Text file (*.txt *.prn *.csv *.xy *.dat)"));
  QCOMPARE(folder, QDir(dir.path()).absolutePath());
  QCOMPARE(title, QStringLiteral("Save"));
  QVERIFY(chosen.has_value());
  QCOMPARE(QString::fromStdString(*chosen), dir.path() + QStringLiteral("/numbers.csv"));
}

void FileDialogTest::CancelledDialogGivesNothing() {
  TMyMessageDlg box;
  DialogQuestions questions(nullptr, box);
  FileDialogRequest request;
  request.filter = "Image Files|*.jpg;*.bmp;*.png";
  // Escape rejects the dialog, so the open question returns an empty optional rather than a path.
  WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  QVERIFY(!questions.ChooseOpenFile(request).has_value());
}

QTEST_MAIN(FileDialogTest)
#include "FileDialogTest.moc"
