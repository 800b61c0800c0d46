/*
 * Holds one material's settings and its elements, and carries them between the workspace text, the
 * user checks and the engine's input record. Write and Read share one line sequence, with Read
 * adapting to the format number. Paths are kept unresolved and worked out from the owner's
 * directories when they are checked, written for a run or loaded, so the owner should be set by
 * then. ValidateComposition and CheckFiles can change the record; LoadRunParamsToStruct leaves it
 * alone and runs CheckRecordLimits first.
 */
#include "workspace/material_record.h"

#include "workspace/engine_input_record.h"
#include "workspace/file_helpers.h"
#include "workspace/line_readers.h"
#include "workspace/line_writers.h"
#include "workspace/list_items_copy.h"
#include "workspace/number_fractions.h"
#include "workspace/record_limits.h"
#include "workspace/workspace_messages.h"
#include "workspace/workspace_run_params.h"

#include <QDir>

#include <istream>
#include <ostream>

namespace {

using Form = AtomicElementRecord::Form;

const QString kCaption = QStringLiteral("Setup - Materials");

QString FormatFraction(double fraction)
{
    // 0.25 is shown as 0.25, while 0.01 itself is not above the limit and is shown as 1.000E-02.
    if (fraction > 0.01)
        return QString::number(fraction, 'g', 4);
    return QString::number(fraction, 'E', 3);
}

}  // namespace

MaterialRecord& MaterialRecord::operator=(const MaterialRecord& other)
{
    if (this == &other)
        return *this;
    owner = other.owner;
    name = other.name;
    hydroVariable = other.hydroVariable;
    numberFraction = other.numberFraction;
    materialType = other.materialType;
    opaqueEmitter = other.opaqueEmitter;
    opaqueEmitterFile = other.opaqueEmitterFile;
    meanAtomicWeight = other.meanAtomicWeight;
    opacityLocator = other.opacityLocator;
    opacityFile = other.opacityFile;
    CopyListItems(elements, other.elements);
    return *this;
}

void MaterialRecord::SetOwner(WorkspaceRunParams* owner_)
{
    owner = owner_;
    // Each element carries its own owner pointer, so a change that stopped at the material would
    // leave the elements with the previous one.
    for (AtomicElementRecord* element = elements.head(); element != nullptr; element = element->next)
        element->owner = owner_;
}

// Empty without an owner; Write takes an empty directory as a sign to leave the opacity path as it
// is.
QString MaterialRecord::WorkspaceDir() const
{
    return owner != nullptr ? owner->workspaceDir() : QString();
}

QString MaterialRecord::Label(const char* what) const
{
    return QString::fromLatin1(what) + QStringLiteral(" of material <") + name + QLatin1Char('>');
}

AtomicElementRecord* MaterialRecord::AddElement(int atomicNumber, int isotopeIndex)
{
    AtomicElementRecord* element = elements.AddNewItem();
    element->owner = owner;
    element->SetElement(atomicNumber, isotopeIndex);
    element->name = element->DisplayName();
    element->numberFraction = 1.0;
    return element;
}

AtomicElementRecord* MaterialRecord::FindElement(const QString& symbol) const
{
    for (AtomicElementRecord* element = elements.head(); element != nullptr; element = element->next) {
        if (element->symbol == symbol)
            return element;
    }
    return nullptr;
}

void MaterialRecord::SetElements(const LinkedList<AtomicElementRecord>& source)
{
    CopyListItems(elements, source);
}

QString MaterialRecord::GetCompositionText() const
{
    QString text;
    for (const AtomicElementRecord* element = elements.head(); element != nullptr;
         element = element->next) {
        // The separator goes in front of each entry but the first, giving text such as "C(0.5);
        // H(0.5)".
        if (!text.isEmpty())
            text += QStringLiteral("; ");
        text += element->symbol + QLatin1Char('(') + FormatFraction(element->numberFraction) +
                QLatin1Char(')');
    }
    return text;
}

// Turns the stored name into a path in one of three ways: a name in the opacity directory is
// joined to the directory the owner's materials give for directoryMode, a relative name of an
// opacity table is made absolute against the workspace, and the rest pass through unchanged. An
// empty name stays empty, so it never turns into a bare directory.
QString MaterialRecord::ResolveOpacityFile(int directoryMode, bool warn) const
{
    if (opacityFile.isEmpty())
        return {};
    if (opacityLocator == kInOpacityDirectory) {
        const QString dir = owner != nullptr ? owner->materials.GetOpacityDirectory(directoryMode)
                                             : QString();
        return QDir(dir).filePath(opacityFile);
    }
    if (materialType == kOpacityTable && QDir::isRelativePath(opacityFile))
        return MakeAbsoluteWorkspacePath(opacityFile, WorkspaceDir(), warn);
    return opacityFile;
}

void MaterialRecord::Write(std::ostream& out, int, bool runCopy) const
{
    // A run copy gets an absolute opacity path only for a non-empty user path with a known
    // workspace directory. A file in the opacity directory keeps its stored name, and its locator
    // is written along with it.
    const bool writeAbsolute = runCopy && opacityLocator == kUserPath && !opacityFile.isEmpty() &&
                               !WorkspaceDir().isEmpty();
    out << "#\n";
    WriteTextLine(out, "  Parameters for Material =  ", name);
    out << "#\n";
    WriteIntLine(out, "   Material type          = ", materialType);
    WriteTextLine(out, "   Hydrofile variable ID  = ", hydroVariable);
    WriteDoubleLine(out, "   Number Fraction        = ", numberFraction);
    WriteDoubleLine(out, "   Mean atomic weight     = ", meanAtomicWeight);
    WriteIntLine(out, "   Opacity locator ID     = ", opacityLocator);
    WriteTextLine(out, "   Opacity filepath       = ",
                  writeAbsolute ? MakeAbsoluteWorkspacePath(opacityFile, WorkspaceDir(), true)
                                : opacityFile);
    WriteIntLine(out, "   Opaque emitter         = ", opaqueEmitter);
    WriteTextLine(out, "   Opaque emitter file    = ",
                  runCopy ? ResolveWorkspacePath(opaqueEmitterFile, WorkspaceDir()) : opaqueEmitterFile);
    out << "#\n";
    WriteIntLine(out, "  Number of Atomic Elements = ", elements.count());
    for (const AtomicElementRecord* element = elements.head(); element != nullptr;
         element = element->next)
        element->Write(out, Form::Material, runCopy);
    out << "#\n";
}

int MaterialRecord::Read(std::istream& in, int formatId)
{
    // Skips the '#' line ahead of the name; the second SkipLine does the same for the one after
    // it.
    SkipLine(in);
    name = ReadStringValue(in);
    SkipLine(in);
    materialType = ReadIntValue(in);
    hydroVariable = ReadStringValue(in);
    numberFraction = ReadDoubleValue(in);
    meanAtomicWeight = ReadDoubleValue(in);
    opacityLocator = ReadIntValue(in);
    opacityFile = ReadStringValue(in);
    // In format 1 the locator just read is overridden, and one more text line is read and dropped
    // to stay in step. Formats 2 and 3 take neither that line nor the emitter pair, so the emitter
    // fields keep their earlier values; the pair is read from format 4 on.
    if (formatId == 1) {
        opacityLocator = kUserPath;
        ReadStringValue(in);
    } else if (formatId >= 4) {
        opaqueEmitter = ReadIntValue(in);
        opaqueEmitterFile = ReadStringValue(in);
    }
    // Reading the label through '=' also passes over the '#' line that Write puts before the
    // count.
    const int count = ReadIntValue(in);
    if (!in || count < 0)
        return 1;
    for (int i = 0; i < count; ++i) {
        AtomicElementRecord* element = elements.AddNewItem();
        element->owner = owner;
        const int result = element->Read(in, formatId, Form::Material);
        if (result > 0)
            return result;
    }
    // ReadStringValue keeps the blanks after the '=', so they are removed here; an early return
    // above leaves the texts untrimmed.
    name = name.trimmed();
    hydroVariable = hydroVariable.trimmed();
    opacityFile = opacityFile.trimmed();
    opaqueEmitterFile = opaqueEmitterFile.trimmed();
    return 0;
}

// Checks what the material type needs and returns 0, or 1 after a warning. It is more than a
// check: for DCA materials it can change the elements' fractions.
int MaterialRecord::ValidateComposition()
{
    if (materialType != kDca) {
        if (!opacityFile.isEmpty())
            return 0;
        workspace_messages::ShowWarning(QStringLiteral("Opacity file name for ") + name +
                                        QStringLiteral(" is blank"));
        return 1;
    }
    if (elements.isEmpty()) {
        workspace_messages::ShowWarning(
            QStringLiteral("For DCA materials, the atomic composition must be set up.\n\n"
                           "Either uncheck the DCA button for material <") +
            name + QStringLiteral(">, or set up the composition for the material.\n"));
        return 1;
    }
    // Written as a negated comparison so that NaN, for which >= is false, is refused along with
    // values under 0.5.
    if (!(meanAtomicWeight >= 0.5)) {
        workspace_messages::ShowWarning(
            QStringLiteral("Mean atomic weight is not valid for material <") + name +
            QStringLiteral(">.\n\n       Atomic weight = ") +
            QString::number(meanAtomicWeight, 'g', 6) +
            QStringLiteral("\n\nEnter a valid value for the mean atomic weight in the Materials "
                           "setup widget.   /n"));
        return 1;
    }
    if (elements.count() == 1) {
        // A lone element makes up the whole material, so whatever fraction it had is replaced by
        // 1.
        elements.head()->numberFraction = 1.0;
        return 0;
    }
    // Returns a reference, so NormaliseFractions can write into the elements themselves.
    const auto fractionOf = [](AtomicElementRecord& element) -> double& {
        return element.numberFraction;
    };
    if (!NormaliseFractions(elements.head(), fractionOf)) {
        workspace_messages::ShowWarning(QStringLiteral("One or more DCA element fractions are zero"));
        return 1;
    }
    return 0;
}

int MaterialRecord::CheckRecordLimits() const
{
    const QString items = QStringLiteral("atomic elements of material <") + name + QLatin1Char('>');
    if (CheckRecordCount(elements.count(), record_capacity::elements, items) != 0)
        return 1;
    if (CheckRecordText(name, record_text::material_name, RecordTextEncoding::Latin1,
                        Label("The name")) != 0)
        return 1;
    if (CheckRecordText(hydroVariable, record_text::variable_name, RecordTextEncoding::Latin1,
                        Label("The hydrofile variable")) != 0)
        return 1;
    if (CheckRecordText(ResolveOpacityFile(0, false), record_text::path,
                        RecordTextEncoding::FileSystemPath, Label("The opacity file")) != 0)
        return 1;
    return CheckRecordText(opaqueEmitterFile, record_text::path, RecordTextEncoding::FileSystemPath,
                           Label("The opaque emitter file"));
}

int MaterialRecord::CheckFiles(int mode)
{
    if (materialType == kOpacityTable && !opacityFile.isEmpty()) {
        const QString path = ResolveOpacityFile(0, true);
        if (!CheckFileAccessible(path, mode)) {
            const QString replacement = AskBrowseForMissingFile(path, kCaption, mode);
            if (replacement.isEmpty())
                return 1;
            // The replacement is marked as a user path, so ResolveOpacityFile no longer goes by
            // way of the opacity directory.
            opacityFile = replacement;
            opacityLocator = kUserPath;
        }
    }
    int result = 0;
    const QString emitterFile = ResolveWorkspacePath(opaqueEmitterFile, WorkspaceDir());
    // The emitter file is tested only when opaqueEmitter is 1, so a leftover name on other
    // materials raises no question.
    if (opaqueEmitter == 1 && !CheckFileAccessible(emitterFile, mode)) {
        const QString replacement = AskBrowseForMissingFile(emitterFile, kCaption, mode);
        if (replacement.isEmpty())
            result = 1;
        else
            opaqueEmitterFile = replacement;
    }
    return result;
}

int MaterialRecord::LoadRunParamsToStruct(EngineInputRecord& record, int materialIndex) const
{
    const int i = materialIndex;
    // The limits are checked before the first write, so a refusal here leaves the input record
    // unchanged.
    if (CheckRecordLimits() != 0)
        return 1;
    MaterialInput& input = record.material;
    // Copy results are added up instead of returned at once, so the remaining fields are still
    // filled and a non-zero sum reports the failure.
    int status = CopyRecordText(input.material_name[i], name, RecordTextEncoding::Latin1,
                                Label("The name"));
    input.material_uses_opacity_table[i] = materialType != kDca ? 1 : 0;
    status += CopyRecordText(record.simulation_file.material_var_name[i], hydroVariable,
                             RecordTextEncoding::Latin1, Label("The hydrofile variable"));
    record.simulation_file.material_number_fraction[i] = numberFraction;
    input.mean_atomic_weight[i] = meanAtomicWeight;
    input.opaque_emitter[i] = opaqueEmitter;
    // run_mode is taken from the record, so the run header has to be filled before this call.
    status += CopyRecordText(record.opacity_file.opacity_file[i],
                             ResolveOpacityFile(record.run_header.run_mode, true),
                             RecordTextEncoding::FileSystemPath, Label("The opacity file"));
    // The engine opens the file from the run's directory, not the workspace's.
    status += CopyRecordText(input.opaque_emitter_file[i], ResolveWorkspacePath(opaqueEmitterFile, WorkspaceDir()),
                             RecordTextEncoding::FileSystemPath, Label("The opaque emitter file"));
    // Materials of other types report 0 elements, though the loop below still passes on those in
    // the list.
    input.num_material_elements[i] = materialType == kDca ? elements.count() : 0;
    int j = 0;
    for (const AtomicElementRecord* element = elements.head(); element != nullptr;
         element = element->next, ++j)
        element->LoadRunParamsToStruct(record, j, Form::Material, i);
    return status;
}
