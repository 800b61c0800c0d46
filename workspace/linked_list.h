#pragma once

// The list of owned items used by every variable-length collection of a
// workspace. The links live in the items: an item type T carries `T* next`
// and `T* prev`, and an item belongs to at most one list at a time. Failures
// are thrown as plain texts (const char*).

#include <vector>

template <typename T>
class LinkedList {
public:
    static constexpr int kDefaultMaxItems = 9999999;

    LinkedList() = default;
    ~LinkedList() { RemoveAllItems(); }
    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;

    int count() const { return count_; }
    int maxItems() const { return maxItems_; }
    T* head() const { return head_; }
    T* tail() const { return tail_; }
    bool isEmpty() const { return isEmpty_; }
    bool ownsItems() const { return ownsItems_; }
    void setMaxItems(int maxItems) { maxItems_ = maxItems; }
    void setOwnsItems(bool ownsItems) { ownsItems_ = ownsItems; }

    // Appends a default-constructed item for the caller to fill in. Nothing is
    // created when the list is full.
    T* AddNewItem()
    {
        ThrowIfFull();
        T* item = new T();
        Link(item);
        return item;
    }

    // Appends an item the caller created; the list takes it over. On a full
    // list an owning list deletes the item before it throws.
    T* AppendItem(T* item)
    {
        if (count_ >= maxItems_) {
            if (ownsItems_)
                delete item;
            ThrowFull();
        }
        Link(item);
        return item;
    }

    // Unlinks an item of this list and deletes it when the list owns items.
    void RemoveItem(T* item)
    {
        if (count_ <= 0)
            throw "There are No Items left to DELETE in LinkedList::RemoveItem.\n";
        --count_;
        if (item != tail_)
            item->next->prev = item->prev;
        if (item != head_)
            item->prev->next = item->next;
        if (item == tail_)
            tail_ = item->prev;
        if (item == head_)
            head_ = item->next;
        item->next = nullptr;
        item->prev = nullptr;
        if (ownsItems_)
            delete item;
        if (count_ == 0)
            isEmpty_ = true;
    }

    void RemoveAllItems()
    {
        if (ownsItems_) {
            while (head_ != nullptr) {
                T* item = head_;
                --count_;
                head_ = item->next;
                delete item;
            }
            if (count_ != 0) {
                count_ = 0;
                tail_ = nullptr;
                isEmpty_ = true;
                throw "Exception thrown in LinkedList::RemoveAllItems:  # Items != 0.\n";
            }
        } else {
            count_ = 0;
            head_ = nullptr;
        }
        tail_ = nullptr;
        isEmpty_ = true;
    }

protected:
    // Links the list's items anew in the given order; `items` holds every
    // item of this list exactly once.
    void RelinkInOrder(const std::vector<T*>& items)
    {
        T* previous = nullptr;
        for (T* item : items) {
            item->prev = previous;
            if (previous != nullptr)
                previous->next = item;
            previous = item;
        }
        head_ = items.empty() ? nullptr : items.front();
        tail_ = previous;
        if (tail_ != nullptr)
            tail_->next = nullptr;
    }

private:
    [[noreturn]] static void ThrowFull()
    {
        throw "Exception thrown in LinkedList::AddNewItem:  Max Items Exceeded.\n";
    }

    void ThrowIfFull() const
    {
        if (count_ >= maxItems_)
            ThrowFull();
    }

    void Link(T* item)
    {
        ++count_;
        if (head_ == nullptr)
            head_ = item;
        item->next = nullptr;
        item->prev = tail_;
        if (tail_ != nullptr)
            tail_->next = item;
        tail_ = item;
        isEmpty_ = false;
    }

    int count_ = 0;
    int maxItems_ = kDefaultMaxItems;
    T* head_ = nullptr;
    T* tail_ = nullptr;
    bool isEmpty_ = true;
    bool ownsItems_ = true;
};
