#pragma once

// Our stand-in for the system registry: a tree of keys, each with named text
// values. Paths are written "/Classes/CLSID/{...}/Default": every segment but
// the last names a key, the last names a value, where "Default" and "." both
// name the key's default value. Key and value names ignore letter case, as in
// the registry. The product registers nothing, so the tree is empty there;
// tests fill it.

#include <QString>
#include <QStringList>

namespace EmulatedRegistry {

// The text stored at path; a null string when the key or value is missing.
QString value(const QString& path);
// Creates the keys on the way and stores text at path.
void setValue(const QString& path, const QString& text);
// Names of the subkeys of the key at path, sorted without regard to case.
QStringList subkeys(const QString& keyPath);
// Removes the key at keyPath with everything below it.
void removeKey(const QString& keyPath);

}  // namespace EmulatedRegistry
