# Variants of the hand-written meshes, each a small edit of its base file, and
# a mesh of eleven one-zone blocks. Included by tests/engine/hydro at
# configure time; writes the CDL texts into `hydro_fixture_cdl_dir` and lists
# them in `hydro_variant_cdls`. Patterns and replacements hold no ';' (a
# CMake list separator). An edit that no longer matches its base stops
# the configuration, so a variant never silently equals its base.

set(_here "${CMAKE_CURRENT_LIST_DIR}")
set(hydro_variant_cdls "")

# hydro_variant(<base> <name> REGEX <pattern> <replacement> [REGEX ...])
function(hydro_variant base name)
  file(READ "${_here}/${base}.cdl" _text)
  set(_args "${ARGN}")
  while(_args)
    list(POP_FRONT _args _kind _pattern _replacement)
    if(NOT _text MATCHES "${_pattern}")
      message(FATAL_ERROR "fixture ${name}: '${_pattern}' not found in ${base}.cdl")
    endif()
    string(REGEX REPLACE "${_pattern}" "${_replacement}" _text "${_text}")
  endwhile()
  string(REGEX REPLACE "netcdf ${base} {" "netcdf ${name} {" _text "${_text}")
  file(WRITE "${hydro_fixture_cdl_dir}/${name}.cdl" "${_text}")
  set(hydro_variant_cdls ${hydro_variant_cdls} "${hydro_fixture_cdl_dir}/${name}.cdl" PARENT_SCOPE)
endfunction()

hydro_variant(small small_no_nodal_vars
  REGEX "\tnum_nod_var = 2 [^\n]*\n" ""
  REGEX "\tchar name_nod_var[^\n]*\n" ""
  REGEX "\tfloat vals_nod_var[^\n]*\n" ""
  REGEX " name_nod_var = [^\n]*\n" ""
  REGEX " vals_nod_var =\n(   [^\n]*\n)*" "")
string(REPEAT "long title " 28 _long_title)   # 308 characters
hydro_variant(small small_long_title REGEX ":title = \"[^\"]*\"" ":title = \"${_long_title}\"")
hydro_variant(small small_didudirad REGEX ":title = \"" ":title = \"Didudirad ")
hydro_variant(small small_density_mismatch
  REGEX "vals_elem_var5eb1 = 0.75, 0.75, 0.75" "vals_elem_var5eb1 = 0.85, 0.85, 0.85"
  REGEX "vals_elem_var5eb2 = 0.75, 0.75, 0.75, 0.75, 0.75, 0.75"
        "vals_elem_var5eb2 = 0.85, 0.85, 0.85, 0.85, 0.85, 0.85")
hydro_variant(small small_negative_time REGEX "time_whole = 0, 1e-9, 2e-9" "time_whole = -1e-9, 0, 1e-9")
hydro_variant(small small_bad_node_number REGEX "connect2 = 2, 3, 6," "connect2 = 2, 3, 7,")
hydro_variant(small small_51_variables REGEX "num_elem_var = 5 " "num_elem_var = 51 ")
hydro_variant(small small_4_dimensions REGEX "num_dim = 2 " "num_dim = 4 ")
hydro_variant(small small_28_node_elements REGEX "num_nod_per_el2 = 3 " "num_nod_per_el2 = 28 ")
hydro_variant(small small_block_sum_mismatch REGEX "num_el_in_blk2 = 2 " "num_el_in_blk2 = 3 ")
# Data set 2 without density ("rho") in any zone and with electrons ("te")
# hot in zone 3 only; data set 3 with cold electrons in every zone.
hydro_variant(small small_without_plasma
  REGEX "vals_elem_var1eb1 = 100, 110, 120" "vals_elem_var1eb1 = 100, 0, 0"
  REGEX "vals_elem_var1eb2 = 200, 300, 210, 310, 220, 320" "vals_elem_var1eb2 = 200, 300, 0, 310, -5, 0"
  REGEX "vals_elem_var3eb1 = 0.1, 0.1, 0.05" "vals_elem_var3eb1 = 0.1, 0, 0.05"
  REGEX "vals_elem_var3eb2 = 0.1, 0.1, 0.1, 0.1, 0.05, 0.05" "vals_elem_var3eb2 = 0.1, 0.1, 0, 0, 0.05, 0.05")
# Block 2 without the array of "rho", in a file without a truth table.
hydro_variant(small small_rho_missing_on_block2
  REGEX "\tfloat vals_elem_var3eb2[^\n]*\n" ""
  REGEX " vals_elem_var3eb2 = [^\n]*\n" "")
# Material "vf1" present in zone 2 only, for the opaque-emitter marking.
hydro_variant(small small_emitter_in_zone2
  REGEX "vals_elem_var4eb1 = 0.25, 0.25, 0.25" "vals_elem_var4eb1 = 0, 0, 0"
  REGEX "vals_elem_var4eb2 = 0.25, 0.25, 0.25, 0.25, 0.25, 0.25"
        "vals_elem_var4eb2 = 0.25, 0, 0.25, 0, 0.25, 0")
# One dimension of the file information renamed away in each, everywhere it
# is used, so that only its lookup fails.
foreach(_dimension num_dim num_nodes num_elem num_elem_var num_el_blk num_nod_per_el2 num_el_in_blk1)
  hydro_variant(small small_without_${_dimension} REGEX "${_dimension}([ ,)])" "renamed_${_dimension}\\1")
endforeach()
hydro_variant(strip strip_origin_pair
  REGEX "         0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5" "         0, 0, 0, 0, 0, 0.5, 0.5, 0.5")

# Eleven blocks of one two-node zone each along x: block numbers of two
# digits.
set(_dims "")
set(_vars "")
set(_data "")
foreach(b RANGE 1 11)
  math(EXPR _next "${b} + 1")
  string(APPEND _dims "\tnum_el_in_blk${b} = 1 ;\n\tnum_nod_per_el${b} = 2 ;\n")
  string(APPEND _vars "\tint connect${b}(num_el_in_blk${b}, num_nod_per_el${b}) ;\n"
                      "\t\tconnect${b}:elem_type = \"BAR2\" ;\n"
                      "\tfloat vals_elem_var1eb${b}(time_step, num_el_in_blk${b}) ;\n")
  string(APPEND _data " connect${b} = ${b}, ${_next} ;\n vals_elem_var1eb${b} = 100 ;\n")
endforeach()
file(WRITE "${hydro_fixture_cdl_dir}/blocks11.cdl"
"netcdf blocks11 {
dimensions:
\tlen_string = 33 ;
\ttime_step = UNLIMITED ;
\tnum_dim = 1 ;
\tnum_nodes = 12 ;
\tnum_elem = 11 ;
\tnum_el_blk = 11 ;
\tnum_elem_var = 1 ;
${_dims}variables:
\tfloat time_whole(time_step) ;
\tchar coor_names(num_dim, len_string) ;
\tfloat coord(num_dim, num_nodes) ;
\tchar name_elem_var(num_elem_var, len_string) ;
${_vars}
\t:title = \"eleven blocks\" ;
data:
 time_whole = 0 ;
 coor_names = \"x\" ;
 coord = 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 ;
 name_elem_var = \"te\" ;
${_data}}
")
list(APPEND hydro_variant_cdls "${hydro_fixture_cdl_dir}/blocks11.cdl")

# A time variable of 100001 entries.
string(REPEAT "1e-12, " 100000 _many_times)
file(WRITE "${hydro_fixture_cdl_dir}/too_many_times.cdl"
"netcdf too_many_times {
dimensions:
\ttime_step = UNLIMITED ;
variables:
\tfloat time_whole(time_step) ;
data:
 time_whole = ${_many_times}1e-12 ;
}
")
list(APPEND hydro_variant_cdls "${hydro_fixture_cdl_dir}/too_many_times.cdl")
