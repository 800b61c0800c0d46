#pragma once

// The common base of the data sets that plots draw: table data sets
// (DataSet) and mesh data sets. A set is not owned by the plots that use it:
// it registers itself in the process-wide registry (data_set_registry.h) and
// plots refer to it by its id, taken from a process-wide counter (the first
// set gets 1; ids are never reused).
//
// A set remembers the graph widget that made it. When that widget deletes
// its unused data sets (its delete-unused flag), ownerWidgetId is the
// widget's id; otherwise, or after SetOwnerWidgetId(-1), no widget ever
// deletes the set.

#include <QMap>
#include <QString>

class QDataStream;
class VGLGraphWidget;

class DataSetBase {
public:
    // Names the set (see SetName), registers it and records the owner.
    // The name is not made unique: two sets from one file share its name.
    DataSetBase(VGLGraphWidget* owner, const QString& text, const QString& fileName);
    // A set destroyed while registered leaves the registry first.
    virtual ~DataSetBase();

    DataSetBase(const DataSetBase&) = delete;
    DataSetBase& operator=(const DataSetBase&) = delete;

    // Stream form: WriteHeader, then unless headerOnly the caller's number,
    // widgetNumbers[ownerWidgetId] (0 when absent), name, file name, text.
    virtual void Write(QDataStream& stream, bool headerOnly, int number,
                       const QMap<int, int>& widgetNumbers) const;
    // Tag 0xDA11DA11 and version 102.
    virtual void WriteHeader(QDataStream& stream) const;

    // Bytes of the set's numbers; the cost of keeping it in a plot cache.
    virtual qint64 GetDataSize() const;

    // With makeUnique the name is made unique among the registered sets'
    // names (this set's own included) by the library's naming rule.
    virtual void SetName(const QString& name, bool makeUnique);
    virtual QString GetText() const { return text_; }
    virtual QString GetFileName() const { return fileName_; }
    virtual QString GetName() const { return name_; }

    int GetId() const { return id_; }
    VGLGraphWidget* GetOwner() const { return owner_; }
    int GetOwnerWidgetId() const { return ownerWidgetId_; }
    void SetOwnerWidgetId(int widgetId) { ownerWidgetId_ = widgetId; }

private:
    VGLGraphWidget* owner_;
    QString text_;
    QString fileName_;
    QString name_;
    int id_;
    int ownerWidgetId_ = -1;
};
