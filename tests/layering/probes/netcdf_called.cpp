// The library entered directly, beside whatever other thread is in it.
#include <netcdf.h>

int ProbeNetcdfCalled(int ncid)
{
    int dimid = -1;
    return nc_inq_dimid(ncid, "time_step", &dimid);
}
