#pragma once
// Reader of the atomic-model (ATM) file of one gas.
//
// read_atomic_model_file(igas) reads atomic_model_filename(igas) into the
// ATM tables (atm_tables.h) and into ion_index_level, level_selection_level,
// zozevu_filename and atomic_data_dir of that gas. Failures raise engine
// error 1 and return with the gas's tables partly filled; a configuration
// with an unclosed "{" raises the error but the reading goes on, so the
// caller tests the engine error state after the call.

void read_atomic_model_file(const int& igas);
