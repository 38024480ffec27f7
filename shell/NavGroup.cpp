#include "NavGroup.h"

#include "NavRowDelegate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <utility>

namespace {

// An entry that holds its tag and shares its group's icon, and gives its caption as its tooltip
// unless one is set: made in numbers at start-up, each of them stores nothing but its caption.
// The icon and the tooltip set on it the usual way still take precedence.
class NavItem : public QListWidgetItem
{
public:
    NavItem(const QString &caption, int tag, const QIcon &icon)
        : QListWidgetItem(caption, nullptr, QListWidgetItem::UserType), tag_(tag), icon_(icon)
    {
    }

    QVariant data(int role) const override
    {
        QVariant value = QListWidgetItem::data(role);
        if (value.isValid())
            return value;
        switch (role) {
        case Qt::DecorationRole:
            return icon_;
        case Qt::ToolTipRole:
            return text();
        case Qt::UserRole:
            return tag_;
        default:
            return value;
        }
    }

private:
    int tag_;
    QIcon icon_;
};

} // namespace

NavGroup::NavGroup(const QString &objectName, QWidget *parent) : QListWidget(parent)
{
    setObjectName(objectName);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(20, 20));
    setUniformItemSizes(true);
    setItemDelegate(new NavRowDelegate(this));
    QItemSelectionModel *old = selectionModel();
    setSelectionModel(new NavSelectionModel(model(), this));
    old->deleteLater();
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Q_EMIT selectedItemChanged(selectedItem()); });
}

QListWidgetItem *NavGroup::appendItem(const QString &caption, int tag, const QIcon &icon)
{
    auto *item = new NavItem(caption, tag, icon);
    addItem(item);
    return item;
}

void NavGroup::appendItems(const QList<std::pair<int, QString>> &tagsAndCaptions, const QIcon &icon)
{
    for (const auto &[tag, caption] : tagsAndCaptions)
        addItem(new NavItem(caption, tag, icon));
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
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? nullptr : item(rows.constFirst().row());
}

int NavGroup::selectedTag() const
{
    return tagOf(selectedItem());
}

void NavGroup::selectItem(QListWidgetItem *item)
{
    if (item)
        setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clearSelection();
}

void NavGroup::mousePressEvent(QMouseEvent *event)
{
    // Whether the item was selected before the press: afterwards every pressed item is.
    const QModelIndex hit = indexAt(event->position().toPoint());
    pressedSelected_ = event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier &&
                               hit.isValid() && selectionModel()->isSelected(hit)
                           ? QPersistentModelIndex(hit)
                           : QPersistentModelIndex();
    QListWidget::mousePressEvent(event);
}

void NavGroup::mouseReleaseEvent(QMouseEvent *event)
{
    const QPersistentModelIndex pressed = std::exchange(pressedSelected_, {});
    QListWidget::mouseReleaseEvent(event);
    // A press that was dragged off the item is no click on it.
    if (pressed.isValid() && event->button() == Qt::LeftButton &&
        indexAt(event->position().toPoint()) == pressed && selectionModel()->isSelected(pressed))
        Q_EMIT selectedItemActivated(item(pressed.row()));
}

void NavGroup::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QListWidgetItem *current = currentItem();
    if (enter && current && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (current->isSelected())
            Q_EMIT selectedItemActivated(current);
        else
            selectItem(current);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

NavSelectionModel::NavSelectionModel(QAbstractItemModel *model, NavGroup *group)
    : QItemSelectionModel(model, group), group_(group)
{
}

bool NavSelectionModel::wouldChange(const QItemSelection &selection,
                                    QItemSelectionModel::SelectionFlags command) const
{
    QSet<QPersistentModelIndex> now;
    for (const QModelIndex &index : selectedIndexes())
        now.insert(index);
    QSet<QPersistentModelIndex> after =
        command.testFlag(Clear) ? QSet<QPersistentModelIndex>() : now;
    for (const QModelIndex &index : selection.indexes()) {
        if (command.testFlag(Select))
            after.insert(index);
        else if (command.testFlag(Deselect))
            after.remove(index);
        else if (command.testFlag(Toggle))
            after.contains(index) ? void(after.remove(index)) : void(after.insert(index));
    }
    return after != now;
}

void NavSelectionModel::select(const QItemSelection &selection,
                               QItemSelectionModel::SelectionFlags command)
{
    if (!asking_ && group_->onSelecting && wouldChange(selection, command)) {
        asking_ = true;
        const bool go = group_->onSelecting();
        asking_ = false;
        if (!go)
            return;
    }
    QItemSelectionModel::select(selection, command);
}
