#include "NavGroup.h"

NavGroup::NavGroup(const QString &objectName, QWidget *parent) : QListWidget(parent)
{
    setObjectName(objectName);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(20, 20));
    setUniformItemSizes(true);
}

QListWidgetItem *NavGroup::appendItem(const QString &caption, int tag, const QIcon &icon)
{
    auto *item = new QListWidgetItem(icon, caption, this);
    item->setData(Qt::UserRole, tag);
    item->setToolTip(caption);
    return item;
}

int NavGroup::tagOf(const QListWidgetItem *item)
{
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

QListWidgetItem *NavGroup::itemWithTag(int tag) const
{
    for (int row = 0; row < count(); ++row) {
        if (tagOf(item(row)) == tag)
            return item(row);
    }
    return nullptr;
}

QListWidgetItem *NavGroup::selectedItem() const
{
    const QList<QListWidgetItem *> items = selectedItems();
    return items.isEmpty() ? nullptr : items.constFirst();
}

int NavGroup::selectedTag() const
{
    return tagOf(selectedItem());
}
