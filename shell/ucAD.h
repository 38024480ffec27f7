#pragma once

#include <QColor>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QEnterEvent;
class QFrame;
class QLabel;
class QPixmap;
class QVariantAnimation;
class QTimer;

// The tips panel: one of ten short tips at a time, each about one feature and linked to its
// section of the manual. ShowNextAd moves on to the next tip, fading the old one out and the new
// one in; while the pointer rests on the panel the attached rotation timer is stopped, so the tip
// being read stays.
class ucAD : public QWidget
{
    Q_OBJECT
public:
    static constexpr int IntervalMs = 8000;
    static constexpr int EntryCount = 10;

    explicit ucAD(QWidget *parent = nullptr);

    // Shows the next tip: the first call of the process shows tip 0, the next tip 1, and so on
    // round the ten.
    void ShowNextAd();
    // Shows the next tip right after the panel's next frame: shaping a tip's texts in faces of
    // its own takes a few milliseconds, which the window's first frame need not wait for.
    void ShowNextAdAfterFrame();

    // The timer that calls ShowNextAd. Entering the panel stops it and leaving starts it again
    // with a full interval; without a timer, entering and leaving change nothing.
    void attachTimer(QTimer *adTimer);
    bool isPaused() const { return paused_; }

    // The tip shown, or -1 before the first.
    int currentEntry() const { return current_; }
    // What a left click opens: the manual until the first tip, then the tip's section.
    QUrl adLink() const { return adLink_; }

    // How many tips this process has shown so far, over all panels; the next one follows from it.
    static int adCounter();
    // The manual section (anchor) tip entry links to.
    static QString anchorOf(int entry);

Q_SIGNALS:
    void pausedChanged(bool paused);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showEntry(int entry);
    void setTexts(int entry);
    // The height the longest of the tips needs at width; of tip `only` alone when it is one.
    int tallestTipHeight(int width, int only = -1);
    // Makes the panel tall enough for every tip at its width, with the fonts and styles in force.
    // Until the panel has been painted once, only for the tip on show: the other tips' faces
    // take tens of milliseconds to load, which the window's first frame need not wait for;
    // every tip is measured right after that frame, or before a second tip shows.
    void fitTallestTip();
    void setPaused(bool paused);
    void startFade(const QPixmap &before);

    QWidget *content = nullptr;
    QFrame *lgTitle = nullptr;
    QLabel *imgLogo = nullptr;
    QLabel *txtTitle = nullptr;
    QLabel *txtSubtitle = nullptr;
    QLabel *txtContent = nullptr;
    QLabel *txtWeb = nullptr;
    QWidget *fade = nullptr;
    QVariantAnimation *fadeAnimation = nullptr;

    QPointer<QTimer> timer_;
    QUrl adLink_;
    int current_ = -1;
    bool paused_ = false;
    // Whether fitTallestTip measures every tip: once the panel has been painted or has shown
    // its second tip.
    bool fitEveryTip_ = false;
    bool fitQueued_ = false;
    // ShowNextAdAfterFrame was called and the frame has not been painted yet.
    bool nextAfterFrame_ = false;
};
