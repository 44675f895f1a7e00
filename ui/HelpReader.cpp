#include "ui/HelpReader.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/LanguageSection.h"

THelpReader::THelpReader(QWidget* home) : QWidget(home, Qt::Window), home_(home) {
  setObjectName(QStringLiteral("HelpReader"));
  setProperty("helpContext", kHelpContext);
  setWindowTitle(caption_);
  resize(640, 560);

  back_ = new QPushButton(QStringLiteral("&Back"), this);
  back_->setObjectName(QStringLiteral("btnBack"));
  forward_ = new QPushButton(QStringLiteral("&Forward"), this);
  forward_->setObjectName(QStringLiteral("btnForward"));
  close_ = new QPushButton(QStringLiteral("&Close"), this);
  close_->setObjectName(QStringLiteral("btnClose"));
  for (QPushButton* b : {back_, forward_, close_}) b->setAutoDefault(false);
  back_->setEnabled(false);
  forward_->setEnabled(false);

  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("Browser"));
  // Pages link to pages beside them; an address on the web is the desktop's.
  browser_->setOpenLinks(true);
  browser_->setOpenExternalLinks(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back_);
  buttons->addWidget(forward_);
  buttons->addStretch(1);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_, 1);

  connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, &THelpReader::ShowTitle);
  ApplyLanguage();
}

// Section "HelpReader" of the language file: the caption, the three buttons
// and the message for a missing page. A key the file lacks keeps the
// built-in text.
void THelpReader::ApplyLanguage() {
  const LanguageSection lng(objectName().toStdString());
  if (!lng.Exists()) return;
  caption_ = lng.Text("Caption", caption_);
  setWindowTitle(caption_);
  for (QPushButton* b : {back_, forward_, close_}) b->setText(lng.Text(b->objectName().toStdString() + ".Caption", b->text()));
  msgMissing_ = lng.Text("Msg1", msgMissing_, true);
}

void THelpReader::ShowPage(const QString& path) {
  // A dialog that holds the input would shut the reader out.
  QWidget* modal = QApplication::activeModalWidget();
  if (modal != nullptr && modal != dialog_) {
    if (dialog_ != nullptr) dialog_->removeEventFilter(this);
    dialog_ = modal;
    modal->installEventFilter(this);
  }
  BelongTo(modal != nullptr ? modal : home_);

  if (QFileInfo::exists(path)) {
    browser_->setSource(QUrl::fromLocalFile(path));
  } else {
    browser_->setHtml(QStringLiteral("<p>") + msgMissing_.arg(path).toHtmlEscaped() + QStringLiteral("</p>"));
    ShowTitle();
  }
  show();
  raise();
  activateWindow();
}

QString THelpReader::Page() const { return QFileInfo(browser_->source().toLocalFile()).fileName(); }

void THelpReader::ShowTitle() {
  const QString title = browser_->documentTitle();
  setWindowTitle(title.isEmpty() ? caption_ : caption_ + QStringLiteral(" - ") + title);
}

void THelpReader::BelongTo(QWidget* owner) {
  if (parentWidget() == owner) return;
  const bool shown = isVisible();
  const QRect place = geometry();
  // Taking a new parent hides a window; it comes back where it was.
  setParent(owner, windowFlags());
  if (shown) {
    setGeometry(place);
    show();
  }
}

bool THelpReader::eventFilter(QObject* watched, QEvent* event) {
  // The dialog is going (a dialog is hidden before it is freed): the reader
  // must not go with it. It belongs to the dialog below, if one holds the
  // input, else to the program.
  if (watched == dialog_.data() && event->type() == QEvent::Hide) {
    dialog_->removeEventFilter(this);
    QWidget* owner = home_;
    for (QWidget* w = dialog_->parentWidget(); w != nullptr; w = w->parentWidget()) {
      QWidget* window = w->window();
      if (window->isVisible() && window->isModal()) {
        owner = window;
        break;
      }
      w = window;
    }
    dialog_ = owner != home_ ? owner : nullptr;
    if (dialog_ != nullptr) dialog_->installEventFilter(this);
    BelongTo(owner);
  }
  return QWidget::eventFilter(watched, event);
}
