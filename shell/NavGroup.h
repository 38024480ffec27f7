#pragma once

#include <QListWidget>

// One group of the navigation bar: items with a caption, an integer tag and an icon, at most
// one of them selected.
class NavGroup : public QListWidget
{
    Q_OBJECT
public:
    explicit NavGroup(const QString &objectName, QWidget *parent = nullptr);

    QListWidgetItem *appendItem(const QString &caption, int tag, const QIcon &icon);
    static int tagOf(const QListWidgetItem *item);
    QListWidgetItem *itemWithTag(int tag) const;
    // Tag of the selected item, 0 when none is selected.
    int selectedTag() const;
    QListWidgetItem *selectedItem() const;

    // The group's own tag (the template group's is 0; new templates take it as CategoryID).
    int groupTag() const { return groupTag_; }
    void setGroupTag(int tag) { groupTag_ = tag; }

private:
    int groupTag_ = 0;
};
