#pragma once

#include <QItemSelectionModel>
#include <QListWidget>

// One group of the navigation bar: items with a caption, an integer tag and an icon, at most
// one of them selected. Besides Qt's notice after a selection change, it gives one before:
// selectionAboutToChange() runs while the old item is still selected, and its handler may
// refuse the change (when saving the open work failed, leaving it would lose the edits).
class NavGroup : public QListWidget
{
    Q_OBJECT
public:
    explicit NavGroup(const QString &objectName, QWidget *parent = nullptr);

    QListWidgetItem *appendItem(const QString &caption, int tag, const QIcon &icon);
    // Appends many entries that share one icon, in one go: a long list is filled at start-up.
    void appendItems(const QList<std::pair<int, QString>> &tagsAndCaptions, const QIcon &icon);
    static int tagOf(const QListWidgetItem *item);
    QListWidgetItem *itemWithTag(int tag) const;
    // Tag of the selected item, 0 when none is selected.
    int selectedTag() const;
    QListWidgetItem *selectedItem() const;
    void selectItem(QListWidgetItem *item);

    // The group's own tag (the template group's is 0; new templates take it as CategoryID).
    int groupTag() const { return groupTag_; }
    void setGroupTag(int tag) { groupTag_ = tag; }

    // Called before every change of the selection; returning false keeps the old selection.
    std::function<bool()> onSelecting;

Q_SIGNALS:
    // After the selection changed, with the newly selected item (nullptr when none).
    void selectedItemChanged(QListWidgetItem *item);
    // The item that is already selected was clicked, or Enter was pressed on it: the user
    // wants it again, e.g. after the workspace has moved on to something else.
    void selectedItemActivated(QListWidgetItem *item);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int groupTag_ = 0;
    // The selected item under the last press of the left button, if the press was on one.
    QPersistentModelIndex pressedSelected_;
};

// The selection model behind NavGroup: asks before it changes anything.
class NavSelectionModel : public QItemSelectionModel
{
    Q_OBJECT
public:
    NavSelectionModel(QAbstractItemModel *model, NavGroup *group);
    using QItemSelectionModel::select;
    void select(const QItemSelection &selection,
                QItemSelectionModel::SelectionFlags command) override;

private:
    bool wouldChange(const QItemSelection &selection,
                     QItemSelectionModel::SelectionFlags command) const;
    NavGroup *group_;
    bool asking_ = false;
};
