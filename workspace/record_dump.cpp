/*
 * Turns an engine record into text, in full or as the differences from a baseline, and reports
 * where each field lies. VisitRecord walks the fields once and calls Group and Field on whichever
 * visitor it is given: DumpWriter formats the entries, LayoutCollector notes addresses and sizes.
 * Both visitors therefore see the same fields in the same order, and both rely on Group being
 * called before the fields of that group. DumpWriter holds back a group's lines until the next
 * group or Finish, when it is known whether there are any.
 */
#include "workspace/record_dump.h"

#include "workspace/engine_input_record.h"
#include "workspace/line_writers.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>

namespace {

// One overload per number type that is dumped; the templates below pick theirs by the field's
// type.
std::string FormatValue(int32_t value) { return std::to_string(value); }
std::string FormatValue(double value) { return FormatDouble(value); }

bool IsZero(int32_t value) { return value == 0; }
// A negative zero counts as zero here, while a NaN does not and is therefore shown.
bool IsZero(double value) { return value == 0.0; }

// Bitwise, so that a NaN equals itself.
template <typename Value>
bool SameValue(Value a, Value b)
{
    // Comparing bytes also tells 0.0 from -0.0, so a change of sign on a zero counts as a
    // difference.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Labels count from 1: index 0 gives "[1]".
std::string Index(std::size_t i) { return '[' + std::to_string(i + 1) + ']'; }

// Emits the dump lines of one record, field by field, comparing each entry
// with the same entry of a baseline when one is given.
class DumpWriter {
public:
    // A null baseline selects the full dump. The pointer is used only for that choice; the values
    // to compare with arrive through Field.
    DumpWriter(const EngineInputRecord* baseline, std::string tmpDir)
        : baseline_(baseline), tmpDir_(std::move(tmpDir))
    {
    }

    void Group(const char* name, const void*, const void*, std::size_t)
    {
        // The lines collected so far belong to the previous group and must go out under its name
        // before the name changes.
        Flush();
        groupName_ = name;
    }

    template <typename Value>
    void Field(const char* name, const Value& value, const Value& base, const void*)
    {
        // A single value is marked as scalar, so the full dump prints it even when it is 0.
        Entry(name, value, base, true);
    }

    template <typename Value, std::size_t N>
    void Field(const char* name, const Value (&values)[N], const Value (&base)[N], const void*)
    {
        // Array entries equal to 0 are left out of a full dump: {0, 5} prints only the entry [2]
        // with 5.
        for (std::size_t i = 0; i < N; ++i)
            Entry(std::string(name) + Index(i), values[i], base[i], false);
    }

    // C declares [outer][inner]; the engine's first index is the inner one.
    template <typename Value, std::size_t Outer, std::size_t Inner>
    void Field(const char* name, const Value (&values)[Outer][Inner],
               const Value (&base)[Outer][Inner], const void*)
    {
        // The entry values[0][2] is labelled [3][1], and the outer index runs fastest in the
        // output.
        for (std::size_t i = 0; i < Inner; ++i) {
            for (std::size_t j = 0; j < Outer; ++j)
                Entry(std::string(name) + Index(i) + Index(j), values[j][i], base[j][i], false);
        }
    }

    // More specialised than the array overload above, so a char array is printed as one text
    // instead of entry by entry.
    template <std::size_t N>
    void Field(const char* name, const char (&text)[N], const char (&base)[N], const void*)
    {
        TextEntry(name, text, base, N, true);
    }

    template <std::size_t Count, std::size_t N>
    void Field(const char* name, const char (&texts)[Count][N], const char (&base)[Count][N],
               const void*)
    {
        for (std::size_t i = 0; i < Count; ++i)
            TextEntry(std::string(name) + Index(i), texts[i], base[i], N, false);
    }

    std::string Finish()
    {
        // No further Group call follows the last group, so its lines are flushed here.
        Flush();
        return out_.str();
    }

private:
    template <typename Value>
    void Entry(const std::string& label, Value value, Value base, bool scalar)
    {
        // With a baseline the scalar flag has no effect: an entry that went from 5 to 0 is printed
        // as 0, and an unchanged one is not printed.
        const bool show = baseline_ != nullptr ? !SameValue(value, base) : scalar || !IsZero(value);
        if (show)
            lines_ << label << " = " << FormatValue(value) << '\n';
    }

    void TextEntry(const std::string& label, const char* text, const char* base, std::size_t size,
                   bool scalar)
    {
        // strnlen stops at the array's size, so a text that fills it without a terminating null is
        // not read past its end. Bytes after the first null are ignored and make no difference.
        const std::string value(text, strnlen(text, size));
        const std::string baseValue(base, strnlen(base, size));
        // The unmarked texts are compared; the marker goes only into the printed line.
        const bool show = baseline_ != nullptr ? value != baseValue : scalar || !value.empty();
        if (show)
            lines_ << label << " = \"" << WithTmpMarked(value) << "\"\n";
    }

    // With tmpDir "/t", the text "/t/a:/t/b" becomes "@TMP@/a:@TMP@/b".
    std::string WithTmpMarked(std::string text) const
    {
        // An empty pattern matches at every position, so the loop below would insert markers
        // without end.
        if (tmpDir_.empty())
            return text;
        // The 5 is the length of "@TMP@": the search goes on behind the marker, since a directory
        // text contained in the marker itself would otherwise be found again and again.
        for (std::size_t at = text.find(tmpDir_); at != std::string::npos;
             at = text.find(tmpDir_, at + 5))
            text.replace(at, tmpDir_.size(), "@TMP@");
        return text;
    }

    void Flush()
    {
        const std::string lines = lines_.str();
        // A full dump prints a group's heading even when it has no lines; a difference leaves
        // unchanged groups out. The name is empty before the first Group call, which keeps an
        // empty heading from being printed.
        if (!groupName_.empty() && (!lines.empty() || baseline_ == nullptr))
            out_ << '[' << groupName_ << "]\n" << lines;
        // Lines and name are both emptied so that nothing is printed twice.
        lines_.str({});
        groupName_.clear();
    }

    const EngineInputRecord* baseline_;
    std::string tmpDir_;
    std::string groupName_;
    std::ostringstream lines_;
    std::ostringstream out_;
};

// Records where each field lies, to check the dump's coverage.
class LayoutCollector {
public:
    // Only addresses are taken from the record; group offsets are measured from its start.
    explicit LayoutCollector(const EngineInputRecord& record)
        : recordStart_(reinterpret_cast<const char*>(&record))
    {
    }

    void Group(const char* name, const void* group, const void*, std::size_t size)
    {
        group_ = name;
        groupStart_ = static_cast<const char*>(group);
        groupSize_ = size;
    }

    // Takes arrays whole: Value is then the array type, so an array gives one entry and sizeof
    // covers all its elements.
    template <typename Value>
    void Field(const char* name, const Value& value, const Value&, const void*)
    {
        // Measured from the group's start, so the field's place in the record is the group's
        // offset plus this one: offset 8 in a group that starts at 96 means byte 104.
        const auto offset = static_cast<std::size_t>(reinterpret_cast<const char*>(&value) - groupStart_);
        fields.push_back({group_, name, static_cast<std::size_t>(groupStart_ - recordStart_), offset,
                          sizeof value, groupSize_});
    }

    std::vector<RecordFieldLayout> fields;

private:
    const char* recordStart_;
    std::string group_;
    const char* groupStart_ = nullptr;
    std::size_t groupSize_ = 0;
};

// The one list of the record's fields, in record order.
template <typename Visitor>
void VisitRecord(const EngineInputRecord& r, const EngineInputRecord& b, Visitor& v)
{
#define DIDEVOD_GROUP(member, name) v.Group(name, &r.member, &b.member, sizeof r.member)
// #field turns the member's name into the label, so renaming a field of the record also changes
// the dump text.
#define DIDEVOD_FIELD(member, field) v.Field(#field, r.member.field, b.member.field, nullptr)
    // Each group comes before its fields. A field added to the record needs a line here, in its
    // place, to appear in the dumps and in the layout.
    DIDEVOD_GROUP(run_counts, "RunCounts");
    DIDEVOD_FIELD(run_counts, num_materials);
    DIDEVOD_FIELD(run_counts, num_atomic_elements);
    DIDEVOD_FIELD(run_counts, num_xrd_filter_files);
    DIDEVOD_FIELD(run_counts, num_framing_camera_filter_files);
    DIDEVOD_FIELD(run_counts, num_rad_sources);
    DIDEVOD_FIELD(run_counts, num_line_width_records);

    DIDEVOD_GROUP(run_header, "RunHeader");
    DIDEVOD_FIELD(run_header, run_mode);
    DIDEVOD_FIELD(run_header, run_name);
    DIDEVOD_FIELD(run_header, run_directory);
    DIDEVOD_FIELD(run_header, workspace_copy_path);

    DIDEVOD_GROUP(simulation_file, "SimulationFileInput");
    DIDEVOD_FIELD(simulation_file, uniform_temperature);
    DIDEVOD_FIELD(simulation_file, uniform_density);
    DIDEVOD_FIELD(simulation_file, uniform_areal_mass);
    DIDEVOD_FIELD(simulation_file, material_number_fraction);
    DIDEVOD_FIELD(simulation_file, num_time_indices);
    DIDEVOD_FIELD(simulation_file, time_index);
    DIDEVOD_FIELD(simulation_file, material_model);
    DIDEVOD_FIELD(simulation_file, node_position_read_mode);
    DIDEVOD_FIELD(simulation_file, input_data_type);
    DIDEVOD_FIELD(simulation_file, hydro_file_name);
    DIDEVOD_FIELD(simulation_file, temperature_var_name);
    DIDEVOD_FIELD(simulation_file, density_var_name);
    DIDEVOD_FIELD(simulation_file, material_var_name);
    DIDEVOD_FIELD(simulation_file, position_var_name);
    DIDEVOD_FIELD(simulation_file, position_var_name_alt);
    DIDEVOD_FIELD(simulation_file, temperature_units);
    DIDEVOD_FIELD(simulation_file, density_units);
    DIDEVOD_FIELD(simulation_file, position_units);
    DIDEVOD_FIELD(simulation_file, areal_mass_units);

    DIDEVOD_GROUP(geometry, "GeometryInput");
    DIDEVOD_FIELD(geometry, bound_1_min);
    DIDEVOD_FIELD(geometry, bound_1_max);
    DIDEVOD_FIELD(geometry, bound_2_min);
    DIDEVOD_FIELD(geometry, bound_2_max);
    DIDEVOD_FIELD(geometry, num_repeating_sectors);
    DIDEVOD_FIELD(geometry, geometry_type);

    DIDEVOD_GROUP(material, "MaterialInput");
    DIDEVOD_FIELD(material, mean_atomic_weight);
    DIDEVOD_FIELD(material, element_number_fraction);
    DIDEVOD_FIELD(material, tdep_sim_time);
    DIDEVOD_FIELD(material, material_uses_opacity_table);
    DIDEVOD_FIELD(material, num_material_elements);
    DIDEVOD_FIELD(material, element_atomic_number);
    DIDEVOD_FIELD(material, element_isotope_index);
    DIDEVOD_FIELD(material, tdep_spectrum_flag);
    DIDEVOD_FIELD(material, opaque_emitter);
    DIDEVOD_FIELD(material, material_name);
    DIDEVOD_FIELD(material, opaque_emitter_file);
    DIDEVOD_FIELD(material, population_model);
    DIDEVOD_FIELD(material, dca_photo_exc_type);
    DIDEVOD_FIELD(material, dca_photo_ion_type);
    // A single value, so a full dump shows it even when PICRunParams exported 0.
    DIDEVOD_FIELD(material, hot_electron_model);
    DIDEVOD_FIELD(material, num_tdep_sim_times);
    DIDEVOD_FIELD(material, time_dependent);

    DIDEVOD_GROUP(atomic_model, "AtomicModelInput");
    DIDEVOD_FIELD(atomic_model, element_atomic_weight);
    DIDEVOD_FIELD(atomic_model, element_atomic_number_real);
    DIDEVOD_FIELD(atomic_model, coll_exc_multiplier);
    DIDEVOD_FIELD(atomic_model, coll_iz_multiplier);
    DIDEVOD_FIELD(atomic_model, photo_exc_multiplier);
    DIDEVOD_FIELD(atomic_model, photo_iz_multiplier);
    DIDEVOD_FIELD(atomic_model, spont_emis_multiplier);
    DIDEVOD_FIELD(atomic_model, rad_rec_multiplier);
    DIDEVOD_FIELD(atomic_model, autoiz_diel_rec_multiplier);
    DIDEVOD_FIELD(atomic_model, min_osc_strength);
    DIDEVOD_FIELD(atomic_model, element_isotope);
    DIDEVOD_FIELD(atomic_model, kin_num_pts_continuum);
    DIDEVOD_FIELD(atomic_model, kin_num_pts_per_bb);
    DIDEVOD_FIELD(atomic_model, doubly_excited_trans);
    DIDEVOD_FIELD(atomic_model, num_angles_rr1);
    DIDEVOD_FIELD(atomic_model, num_angles_rr2);
    DIDEVOD_FIELD(atomic_model, rz_angle_model);
    DIDEVOD_FIELD(atomic_model, accel_convergence);
    DIDEVOD_FIELD(atomic_model, no_continuum_lowering);
    DIDEVOD_FIELD(atomic_model, num_cells_short_char);
    DIDEVOD_FIELD(atomic_model, write_heat_cool_rates);
    DIDEVOD_FIELD(atomic_model, atomic_model_file);

    DIDEVOD_GROUP(opacity_file, "OpacityFileInput");
    DIDEVOD_FIELD(opacity_file, opacity_file);

    DIDEVOD_GROUP(spectral_grid, "SpectralGridInput");
    DIDEVOD_FIELD(spectral_grid, min_photon_energy);
    DIDEVOD_FIELD(spectral_grid, max_photon_energy);
    DIDEVOD_FIELD(spectral_grid, min_line_strength);
    DIDEVOD_FIELD(spectral_grid, extra_photon_energy);
    DIDEVOD_FIELD(spectral_grid, iso_surface_optical_depth);
    DIDEVOD_FIELD(spectral_grid, num_pts_continuum);
    DIDEVOD_FIELD(spectral_grid, num_pts_per_bb);
    DIDEVOD_FIELD(spectral_grid, num_extra_photon_energies);
    DIDEVOD_FIELD(spectral_grid, num_iso_surfaces);

    DIDEVOD_GROUP(backlighter, "BacklighterInput");
    DIDEVOD_FIELD(backlighter, backlighter_model_time);
    DIDEVOD_FIELD(backlighter, line_bl_min_phot_energy);
    DIDEVOD_FIELD(backlighter, line_bl_max_phot_energy);
    DIDEVOD_FIELD(backlighter, line_bl_brightness_temp);
    DIDEVOD_FIELD(backlighter, cont_bl_brightness_temp);
    DIDEVOD_FIELD(backlighter, file_bl_intens_multiplier);
    DIDEVOD_FIELD(backlighter, spot_radius);
    DIDEVOD_FIELD(backlighter, supergaussian_exponent);
    DIDEVOD_FIELD(backlighter, foil_tilt_angle);
    DIDEVOD_FIELD(backlighter, uniform_spot_radius);
    DIDEVOD_FIELD(backlighter, backlighter_type);
    DIDEVOD_FIELD(backlighter, num_backlighter_times);
    DIDEVOD_FIELD(backlighter, include_file_energies);
    DIDEVOD_FIELD(backlighter, rad_source_boundary);
    DIDEVOD_FIELD(backlighter, num_radial_points);
    DIDEVOD_FIELD(backlighter, num_azimuthal_points);
    DIDEVOD_FIELD(backlighter, file_photon_energy_units);
    DIDEVOD_FIELD(backlighter, file_intensity_units);
    DIDEVOD_FIELD(backlighter, file_bl_filepath);

    DIDEVOD_GROUP(rad_source, "RadSourceInput");
    DIDEVOD_FIELD(rad_source, source_extra_value);
    // Stored as [slot][row] and therefore labelled the other way round: the entry [1][4] appears
    // as [5][2].
    DIDEVOD_FIELD(rad_source, drive_table_time);
    DIDEVOD_FIELD(rad_source, drive_temperature);
    DIDEVOD_FIELD(rad_source, brightness_temperature);
    DIDEVOD_FIELD(rad_source, source_on);
    DIDEVOD_FIELD(rad_source, source_model);
    DIDEVOD_FIELD(rad_source, source_boundary);
    DIDEVOD_FIELD(rad_source, num_table_rows);
    DIDEVOD_FIELD(rad_source, source_file);

    DIDEVOD_GROUP(detector, "DetectorInput");
    DIDEVOD_FIELD(detector, detector_extent_1);
    DIDEVOD_FIELD(detector, detector_extent_2);
    DIDEVOD_FIELD(detector, center_of_projection);
    DIDEVOD_FIELD(detector, detector_position);
    DIDEVOD_FIELD(detector, orientation_geometry);
    DIDEVOD_FIELD(detector, detector_shape);
    DIDEVOD_FIELD(detector, pixel_count_1);
    DIDEVOD_FIELD(detector, pixel_count_2);
    DIDEVOD_FIELD(detector, portion_code);
    DIDEVOD_FIELD(detector, image_plane_alignment);
    DIDEVOD_FIELD(detector, projection_geometry);
    DIDEVOD_FIELD(detector, spatially_resolved_spectra);
    DIDEVOD_FIELD(detector, spectrum_per_pixel);

    DIDEVOD_GROUP(detector_response, "DetectorResponseInput");
    DIDEVOD_FIELD(detector_response, laser_wavelength);
    DIDEVOD_FIELD(detector_response, bragg_angle_deg);
    DIDEVOD_FIELD(detector_response, crystal_radius_cm);
    DIDEVOD_FIELD(detector_response, xrd_resistance);
    DIDEVOD_FIELD(detector_response, xrd_effective_area);
    DIDEVOD_FIELD(detector_response, schlieren_mode);
    DIDEVOD_FIELD(detector_response, schlieren_alignment);
    DIDEVOD_FIELD(detector_response, crystal_orientation);
    DIDEVOD_FIELD(detector_response, framing_camera_filter_file);
    DIDEVOD_FIELD(detector_response, xrd_filter_file);

    DIDEVOD_GROUP(line_width, "LineWidthInput");
    DIDEVOD_FIELD(line_width, lw_multiplier);
    DIDEVOD_FIELD(line_width, lw_constant);
    DIDEVOD_FIELD(line_width, lw_atomic_number);
    DIDEVOD_FIELD(line_width, lw_num_electrons);
    DIDEVOD_FIELD(line_width, lw_upper_level);
    DIDEVOD_FIELD(line_width, lw_lower_level);
    DIDEVOD_FIELD(line_width, lw_transition_type);
    DIDEVOD_FIELD(line_width, lw_use_multiplier);
    DIDEVOD_FIELD(line_width, lw_use_constant);
    DIDEVOD_FIELD(line_width, line_width_units);
#undef DIDEVOD_FIELD
#undef DIDEVOD_GROUP
}

}  // namespace

std::string DumpRecordFull(const EngineInputRecord& record, const std::string& tmpDir)
{
    DumpWriter writer(nullptr, tmpDir);
    // The record is passed as its own baseline only to fill the parameter; the null pointer given
    // to the writer makes it skip the comparison.
    VisitRecord(record, record, writer);
    return writer.Finish();
}

// Gives an empty string when the records hold the same numbers and texts.
std::string DumpRecordDifference(const EngineInputRecord& record,
                                 const EngineInputRecord& baseline, const std::string& tmpDir)
{
    DumpWriter writer(&baseline, tmpDir);
    VisitRecord(record, baseline, writer);
    return writer.Finish();
}

std::vector<RecordFieldLayout> DescribeRecordLayout()
{
    // The contents are not read; the object only provides addresses. The collected positions are
    // offsets, so they stay valid after it is destroyed.
    const auto record = std::make_unique<EngineInputRecord>();
    LayoutCollector collector(*record);
    VisitRecord(*record, *record, collector);
    return collector.fields;
}
