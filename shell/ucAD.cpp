#include "ucAD.h"

#include "Help.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

namespace {

// The change of tips: the old one fades out to the bare panel, then the new one fades in, so
// the two texts never show at once. Both are frozen pictures; the panel's own content only
// shows again when the new one is fully there.
class TipFade : public QWidget
{
public:
    using QWidget::QWidget;

    void setPictures(const QPixmap &from, const QPixmap &to)
    {
        from_ = from;
        to_ = to;
        progress_ = 0.0;
        update();
    }
    // 0 shows the old tip, 0.5 neither, 1 the new one.
    void setProgress(double progress)
    {
        progress_ = progress;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(backgroundRole()));
        const bool first = progress_ < 0.5;
        painter.setOpacity(first ? 1.0 - 2.0 * progress_ : 2.0 * progress_ - 1.0);
        painter.drawPixmap(0, 0, first ? from_ : to_);
    }

private:
    QPixmap from_;
    QPixmap to_;
    double progress_ = 0.0;
};

} // namespace

namespace {

enum class Logo { Program, Offsets, WordList, Network, Package, Xml, Drag, Zoom, Hidden, Palette };

const QColor DarkRed(0x8B, 0x00, 0x00);
const QColor DarkGreen(0x00, 0x64, 0x00);
const QColor DarkBlue(0x00, 0x00, 0x8B);

// What a freshly made panel shows where a tip leaves its element alone.
constexpr int LaidOutTitlePixels = 16;
constexpr int TipTitlePixels = 20;
const char *const LaidOutSubtitleFamily = "DejaVu Sans";

struct Entry
{
    QColor band;
    Logo logo;                  // Logo::Program: the logo of the layout
    bool ownTitleSize;          // false: the layout's size
    const char *subtitleFamily; // nullptr: the layout's family
    const char *anchor;
    const char *title;
    const char *subtitle;
    const char *body;
};

// Marked for translation here, translated where shown.
const Entry Entries[ucAD::EntryCount] = {
    {DarkRed, Logo::Program, false, nullptr, "placeholders",
     QT_TRANSLATE_NOOP("ucAD", "Dates that fill themselves"),
     QT_TRANSLATE_NOOP("ucAD", "Date placeholders"),
     QT_TRANSLATE_NOOP("ucAD", "Type {dd}.{mm}.{yyyy} into a field and the form shows and prints "
                               "today's date. Twelve placeholders cover the date and the time.")},
    {DarkGreen, Logo::Offsets, true, "DejaVu Serif", "offsets",
     QT_TRANSLATE_NOOP("ucAD", "Hit the boxes"), QT_TRANSLATE_NOOP("ucAD", "Print offsets"),
     QT_TRANSLATE_NOOP("ucAD", "Texts land a little off on paper? Measure the gap on one test "
                               "print and set it once under Tools > Options. 10 mm are "
                               "37.8 units.")},
    {DarkBlue, Logo::WordList, true, "Liberation Serif", "word-lists",
     QT_TRANSLATE_NOOP("ucAD", "Pick instead of typing"), QT_TRANSLATE_NOOP("ucAD", "Word lists"),
     QT_TRANSLATE_NOOP("ucAD", "Give a field a word list and its input offers those words: "
                               "customers, units, terms of payment.")},
    {DarkRed, Logo::Network, true, "URW Gothic", "listener",
     QT_TRANSLATE_NOOP("ucAD", "Filled in by your programs"),
     QT_TRANSLATE_NOOP("ucAD", "The data listener"),
     QT_TRANSLATE_NOOP("ucAD", "Your own programs can send field values over TCP, for example "
                               "overprint-send Customer=\"ACME Ltd\". You check and print.")},
    {DarkGreen, Logo::Package, true, "Nimbus Sans", "packages",
     QT_TRANSLATE_NOOP("ucAD", "Share a template"), QT_TRANSLATE_NOOP("ucAD", "Template packages"),
     QT_TRANSLATE_NOOP("ucAD", "Export a template with its fields and scan to one file; import it "
                               "on another computer.")},
    {DarkBlue, Logo::Xml, true, "C059", "data-files",
     QT_TRANSLATE_NOOP("ucAD", "Keep what you typed"),
     QT_TRANSLATE_NOOP("ucAD", "Document data files"),
     QT_TRANSLATE_NOOP("ucAD", "Export the values of a form to an XML file and import them again "
                               "when the same form needs printing once more.")},
    {DarkRed, Logo::Drag, true, "P052", "drag-placement",
     QT_TRANSLATE_NOOP("ucAD", "Draw where a field goes"),
     QT_TRANSLATE_NOOP("ucAD", "Drag placement"),
     QT_TRANSLATE_NOOP("ucAD", "While designing, drag a rectangle on the preview: the selected "
                               "field takes its position and size.")},
    {DarkGreen, Logo::Zoom, true, nullptr, "zoom", QT_TRANSLATE_NOOP("ucAD", "Look closer"),
     QT_TRANSLATE_NOOP("ucAD", "Zoom"),
     QT_TRANSLATE_NOOP("ucAD", "The slider in the status bar zooms the preview, so you can check "
                               "small print against the scan before you print.")},
    {DarkBlue, Logo::Hidden, true, "URW Bookman", "hidden-fields",
     QT_TRANSLATE_NOOP("ucAD", "Fields nobody types"), QT_TRANSLATE_NOOP("ucAD", "Hidden fields"),
     QT_TRANSLATE_NOOP("ucAD", "A field hidden from entry prints its default value without a slot "
                               "on the form: a fixed text, or today's date.")},
    {DarkGreen, Logo::Palette, true, "Liberation Sans", "themes",
     QT_TRANSLATE_NOOP("ucAD", "Dark, blue or silver"), QT_TRANSLATE_NOOP("ucAD", "Themes"),
     QT_TRANSLATE_NOOP("ucAD", "Tools > Theme changes the look of every window at once; your "
                               "choice is kept for the next start.")},
};

int &counter()
{
    static int shown = 0;
    return shown;
}

// Small white line drawings on the tip's coloured band.
QPixmap logoPixmap(Logo logo)
{
    constexpr int S = 44;
    QPixmap pixmap(S, S);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(255, 255, 255);
    const QPen pen(ink, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (logo) {
    case Logo::Program: // a sheet with filled boxes
        p.drawRect(QRectF(10, 5, 24, 34));
        p.setPen(QPen(ink, 1.6));
        for (int row = 0; row < 4; ++row)
            p.drawLine(QPointF(15, 13 + row * 7), QPointF(29 - (row % 2) * 5, 13 + row * 7));
        break;
    case Logo::Offsets: // cross-hairs with an arrow: the print moved onto its mark
        p.drawEllipse(QPointF(22, 22), 13, 13);
        p.drawLine(QPointF(22, 4), QPointF(22, 40));
        p.drawLine(QPointF(4, 22), QPointF(40, 22));
        p.setBrush(ink);
        p.drawEllipse(QPointF(22, 22), 3, 3);
        break;
    case Logo::WordList:
        for (int row = 0; row < 4; ++row) {
            p.drawEllipse(QPointF(9, 10 + row * 8), 1.5, 1.5);
            p.drawLine(QPointF(15, 10 + row * 8), QPointF(37, 10 + row * 8));
        }
        break;
    case Logo::Network: // two machines joined by a line
        p.drawRect(QRectF(4, 8, 14, 11));
        p.drawRect(QRectF(26, 25, 14, 11));
        p.drawLine(QPointF(11, 19), QPointF(11, 30));
        p.drawLine(QPointF(11, 30), QPointF(26, 30));
        break;
    case Logo::Package: {
        QPainterPath box;
        box.moveTo(22, 5);
        box.lineTo(38, 13);
        box.lineTo(38, 31);
        box.lineTo(22, 39);
        box.lineTo(6, 31);
        box.lineTo(6, 13);
        box.closeSubpath();
        p.drawPath(box);
        p.drawLine(QPointF(6, 13), QPointF(22, 21));
        p.drawLine(QPointF(38, 13), QPointF(22, 21));
        p.drawLine(QPointF(22, 21), QPointF(22, 39));
        break;
    }
    case Logo::Xml:
        p.drawPolyline(QPolygonF({QPointF(14, 12), QPointF(5, 22), QPointF(14, 32)}));
        p.drawPolyline(QPolygonF({QPointF(30, 12), QPointF(39, 22), QPointF(30, 32)}));
        p.drawLine(QPointF(25, 9), QPointF(19, 35));
        break;
    case Logo::Drag: // a dashed rectangle with the pointer at its corner
        p.setPen(QPen(ink, 2.0, Qt::DashLine));
        p.drawRect(QRectF(5, 6, 24, 18));
        p.setPen(pen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(27, 22), QPointF(27, 40), QPointF(31, 35), QPointF(35, 41),
                                 QPointF(38, 39), QPointF(34, 33), QPointF(40, 32)}));
        break;
    case Logo::Zoom:
        p.drawEllipse(QPointF(18, 18), 11, 11);
        p.setPen(QPen(ink, 4.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(26, 26), QPointF(38, 38));
        p.setPen(pen);
        p.drawLine(QPointF(13, 18), QPointF(23, 18));
        p.drawLine(QPointF(18, 13), QPointF(18, 23));
        break;
    case Logo::Hidden: {
        QPainterPath eye;
        eye.moveTo(4, 22);
        eye.quadTo(22, 4, 40, 22);
        eye.quadTo(22, 40, 4, 22);
        p.drawPath(eye);
        p.drawEllipse(QPointF(22, 22), 5, 5);
        p.drawLine(QPointF(8, 38), QPointF(36, 6));
        break;
    }
    case Logo::Palette:
        p.drawEllipse(QRectF(4, 6, 36, 32));
        p.setBrush(ink);
        p.drawEllipse(QPointF(14, 16), 3, 3);
        p.drawEllipse(QPointF(24, 13), 3, 3);
        p.drawEllipse(QPointF(32, 20), 3, 3);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(17, 28), 4, 4);
        break;
    }
    return pixmap;
}

} // namespace

ucAD::ucAD(QWidget *parent) : QWidget(parent), adLink_(Help::ManualSection(QString()))
{
    setObjectName(QStringLiteral("ucAD"));
    setCursor(Qt::PointingHandCursor);
    setMinimumWidth(220);

    content = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content);

    lgTitle = new QFrame(content);
    lgTitle->setObjectName(QStringLiteral("lgTitle"));
    imgLogo = new QLabel(lgTitle);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setFixedSize(44, 44);
    txtTitle = new QLabel(lgTitle);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtTitle->setWordWrap(true);
    txtSubtitle = new QLabel(lgTitle);
    txtSubtitle->setObjectName(QStringLiteral("txtSubtitle"));
    txtSubtitle->setWordWrap(true);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(txtTitle);
    titles->addWidget(txtSubtitle);
    auto *band = new QHBoxLayout(lgTitle);
    band->setContentsMargins(10, 10, 10, 10);
    band->setSpacing(10);
    band->addWidget(imgLogo, 0, Qt::AlignTop);
    band->addLayout(titles, 1);

    txtContent = new QLabel(content);
    txtContent->setObjectName(QStringLiteral("txtContent"));
    txtContent->setWordWrap(true);
    txtContent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtContent->setTextFormat(Qt::PlainText);
    txtWeb = new QLabel(tr("Click to read more in the manual"), content);
    txtWeb->setObjectName(QStringLiteral("txtWeb"));
    QFont webFont = txtWeb->font();
    webFont.setUnderline(true);
    txtWeb->setFont(webFont);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(8);
    column->addWidget(lgTitle);
    column->addWidget(txtContent, 1);
    column->addWidget(txtWeb);

    // The layout's own look, which tips that leave an element alone keep.
    imgLogo->setPixmap(logoPixmap(Logo::Program));
    QFont titleFont(QStringLiteral("DejaVu Sans"));
    titleFont.setBold(true);
    titleFont.setPixelSize(LaidOutTitlePixels);
    txtTitle->setFont(titleFont);
    QFont subtitleFont(QString::fromLatin1(LaidOutSubtitleFamily));
    subtitleFont.setItalic(true);
    subtitleFont.setPixelSize(13);
    txtSubtitle->setFont(subtitleFont);
    txtTitle->setTextFormat(Qt::PlainText);
    txtSubtitle->setTextFormat(Qt::PlainText);

    // Until the first tip the panel is empty, as after a start-up that ended early.
    content->hide();

    auto *overlay = new TipFade(this);
    overlay->setObjectName(QStringLiteral("tipFade"));
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->hide();
    fade = overlay;
    fadeAnimation = new QVariantAnimation(this);
    fadeAnimation->setObjectName(QStringLiteral("tipFadeAnimation"));
    fadeAnimation->setDuration(600);
    fadeAnimation->setStartValue(0.0);
    fadeAnimation->setEndValue(1.0);
    connect(fadeAnimation, &QVariantAnimation::valueChanged, overlay,
            [overlay](const QVariant &value) { overlay->setProgress(value.toDouble()); });
    connect(fadeAnimation, &QVariantAnimation::finished, overlay, &QWidget::hide);
}

int ucAD::adCounter()
{
    return counter();
}

QString ucAD::anchorOf(int entry)
{
    if (entry < 0 || entry >= EntryCount)
        return QString();
    return QString::fromLatin1(Entries[entry].anchor);
}

void ucAD::ShowNextAd()
{
    const int k = counter()++;
    // The old tip, frozen as a picture, before the new one replaces it.
    const bool shown = isVisible() && content->isVisible();
    const QPixmap before = shown ? content->grab() : QPixmap();
    showEntry(k % EntryCount);
    if (shown)
        startFade(before);
}

void ucAD::ShowNextAdAfterFrame()
{
    nextAfterFrame_ = true;
    update();
}

void ucAD::startFade(const QPixmap &before)
{
    fadeAnimation->stop();
    if (content->layout())
        content->layout()->activate();
    static_cast<TipFade *>(fade)->setPictures(before, content->grab());
    fade->setGeometry(content->geometry());
    fade->show();
    fade->raise();
    fadeAnimation->start();
}

void ucAD::showEntry(int entry)
{
    const Entry &e = Entries[entry];
    const bool first = current_ < 0;
    current_ = entry;
    adLink_ = Help::ManualSection(QString::fromLatin1(e.anchor));

    lgTitle->setStyleSheet(QStringLiteral("#lgTitle { background-color: %1; border-radius: 4px; }"
                                          "#lgTitle QLabel { color: #ffffff; background: "
                                          "transparent; }")
                               .arg(e.band.name()));
    imgLogo->setPixmap(logoPixmap(e.logo));
    setTexts(entry);
    content->show();
    // The first tip is measured alone; by the second one every tip has been.
    if (!fitEveryTip_) {
        fitEveryTip_ = !first;
        fitTallestTip();
    }
}

void ucAD::setTexts(int entry)
{
    const Entry &e = Entries[entry];
    txtTitle->setText(tr(e.title));
    QFont titleFont = txtTitle->font();
    titleFont.setPixelSize(e.ownTitleSize ? TipTitlePixels : LaidOutTitlePixels);
    txtTitle->setFont(titleFont);

    txtSubtitle->setText(tr(e.subtitle));
    QFont subtitleFont = txtSubtitle->font();
    subtitleFont.setFamily(
        QString::fromLatin1(e.subtitleFamily ? e.subtitleFamily : LaidOutSubtitleFamily));
    txtSubtitle->setFont(subtitleFont);

    txtContent->setText(tr(e.body));
}

int ucAD::tallestTipHeight(int width, int only)
{
    // Measured with the real labels, so that fonts and wrapping are those the tips show.
    const QString title = txtTitle->text(), subtitle = txtSubtitle->text(),
                  body = txtContent->text();
    const QFont titleFont = txtTitle->font(), subtitleFont = txtSubtitle->font();
    int tallest = 0;
    for (int entry = only >= 0 ? only : 0; entry < (only >= 0 ? only + 1 : EntryCount); ++entry) {
        setTexts(entry);
        // The layouts keep what they measured until the event loop lays them out again; the
        // band's entry in the column would answer with the first tip's height for all ten.
        lgTitle->layout()->invalidate();
        lgTitle->updateGeometry();
        content->layout()->invalidate();
        tallest = std::max(tallest, content->layout()->heightForWidth(width));
    }
    txtTitle->setText(title);
    txtTitle->setFont(titleFont);
    txtSubtitle->setText(subtitle);
    txtSubtitle->setFont(subtitleFont);
    txtContent->setText(body);
    lgTitle->layout()->invalidate();
    lgTitle->updateGeometry();
    content->layout()->invalidate();
    return tallest;
}

void ucAD::fitTallestTip()
{
    // Before the first tip there is nothing to show, and showing it measures it.
    if (!fitEveryTip_ && current_ < 0)
        return;
    setMinimumHeight(tallestTipHeight(width(), fitEveryTip_ ? -1 : current_));
}

void ucAD::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (nextAfterFrame_) {
        nextAfterFrame_ = false;
        QTimer::singleShot(0, this, &ucAD::ShowNextAd);
        // Measuring every tip waits for the frame that shows this one.
        return;
    }
    if (!fitEveryTip_ && !fitQueued_) {
        fitQueued_ = true;
        // Right after the first frame, so that the panel keeps its height as the tips turn.
        QTimer::singleShot(0, this, [this] {
            if (fitEveryTip_)
                return;
            fitEveryTip_ = true;
            fitTallestTip();
        });
    }
}

void ucAD::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new theme or font changes how much room the texts need.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        fitTallestTip();
}

void ucAD::attachTimer(QTimer *adTimer)
{
    timer_ = adTimer;
}

void ucAD::setPaused(bool paused)
{
    if (!timer_ || paused_ == paused)
        return;
    paused_ = paused;
    if (paused)
        timer_->stop();
    else
        timer_->start(); // a full interval from now
    emit pausedChanged(paused);
}

void ucAD::enterEvent(QEnterEvent *event)
{
    setPaused(true);
    QWidget::enterEvent(event);
}

void ucAD::leaveEvent(QEvent *event)
{
    setPaused(false);
    QWidget::leaveEvent(event);
}

void ucAD::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        Help::Open(this, adLink_);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ucAD::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every tip fits whole at this width, and the panel keeps its height as the tips turn.
    if (event->size().width() != event->oldSize().width())
        fitTallestTip();
    if (fade->isVisible())
        fade->setGeometry(content->geometry());
}
