#pragma once

#include <QPointer>
#include <QString>
#include <QUndoCommand>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <utility>

// The steps of a design's history. Each editor does a change the way it always has and then
// records it as a step that holds the state before and after: a field list of at most a hundred
// records, a word list or a handful of template values cost little to keep whole, and putting a
// whole state back cannot get out of step with the editor the way replaying each change could.
namespace UndoCommands {

// Steps that a following step of the same kind and key joins (typing a name, a run of nudges).
enum MergeKind { NoMerge = -1, Nudge = 1, TemplateValue, ListName };

template <class State> class StateStep : public QUndoCommand
{
public:
    using Restore = std::function<void(const State &)>;

    StateStep(const QString &text, State before, State after, Restore restore,
              int mergeKind = NoMerge, int mergeKey = 0)
        : QUndoCommand(text), before_(std::move(before)), after_(std::move(after)),
          restore_(std::move(restore)), mergeKind_(mergeKind), mergeKey_(mergeKey)
    {
    }

    // The editor has made the change already when it records the step; only a redo after an
    // undo puts the state back.
    void redo() override
    {
        if (std::exchange(done_, false))
            return;
        restore_(after_);
    }
    void undo() override { restore_(before_); }
    int id() const override { return mergeKind_; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const StateStep *>(other);
        if (next->mergeKey_ != mergeKey_)
            return false;
        after_ = next->after_;
        // A run that ends where it began (a nudge there and back) leaves nothing to undo.
        setObsolete(before_ == after_);
        return true;
    }

private:
    State before_;
    State after_;
    Restore restore_;
    int mergeKind_;
    int mergeKey_;
    bool done_ = true;
};

// Puts a step that the editor has done already onto stack; without a stack (an editor used on
// its own) the change simply stays made.
template <class State>
void Record(QUndoStack *stack, const QString &text, State before, State after,
            typename StateStep<State>::Restore restore, int mergeKind = NoMerge, int mergeKey = 0)
{
    if (!stack || before == after)
        return;
    stack->push(new StateStep<State>(text, std::move(before), std::move(after), std::move(restore),
                                     mergeKind, mergeKey));
}

// The same for a step that panel puts back with one of its own members; a panel that has gone
// (the workspace was cleared) puts back nothing.
template <class Panel, class State>
void Record(QUndoStack *stack, const QString &text, State before, State after, Panel *panel,
            void (Panel::*restore)(const State &), int mergeKind = NoMerge, int mergeKey = 0)
{
    const QPointer<Panel> alive(panel);
    Record<State>(
        stack, text, std::move(before), std::move(after),
        [alive, restore](const State &state) {
            if (alive)
                (alive.data()->*restore)(state);
        },
        mergeKind, mergeKey);
}

} // namespace UndoCommands
