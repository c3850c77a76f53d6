"""vapcore.xarray on a Dask cluster of two worker processes: the workers read
their chunks of a netCDF file and compute them; the result is the single
NumPy call's, bit for bit."""
import numpy
import pytest

import vapcore

xarray = pytest.importorskip("xarray")
distributed = pytest.importorskip("distributed")
pytest.importorskip("netCDF4")
import vapcore.xarray  # noqa: E402  (after the skips)

# The event loop of this distributed release warns of its own start-up.
pytestmark = pytest.mark.filterwarnings("ignore::DeprecationWarning")


def _archive(path):
    """A small hourly grid of 2 m temperature and dew point [K] and surface
    pressure [Pa], as archives hold them, written to netCDF."""
    generator = numpy.random.default_rng(2026)
    shape = (6, 19, 36)
    t2m = generator.uniform(233.0, 318.0, shape)
    d2m = t2m - generator.uniform(0.0, 25.0, shape)
    sp = generator.uniform(50_000.0, 105_000.0, shape)
    sp[2, 3, 4] = 20_000.0  # below the library's range: NaN at that point alone
    coords = {"time": numpy.arange(shape[0]), "latitude": numpy.linspace(90.0, -90.0, shape[1]),
              "longitude": numpy.arange(0.0, 360.0, 10.0)}
    dims = ("time", "latitude", "longitude")
    dataset = xarray.Dataset({"t2m": (dims, t2m, {"units": "K"}), "d2m": (dims, d2m, {"units": "K"}),
                              "sp": (dims, sp, {"units": "Pa"})}, coords=coords)
    dataset.to_netcdf(path)
    return t2m, d2m, sp


def test_two_worker_processes_compute_the_chunks_of_a_netcdf_file_bit_for_bit(tmp_path):
    path = tmp_path / "day.nc"
    t2m, d2m, sp = _archive(path)
    expected = vapcore.state(db=t2m - 273.15, dp=d2m - 273.15, pressure_pa=sp, errors="nan")
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) \
            as cluster, distributed.Client(cluster) as client:
        archive = xarray.open_dataset(path, chunks={"time": 1})
        lazy = vapcore.xarray.state(db=archive.t2m, dp=archive.d2m, pressure=archive.sp, errors="nan")
        assert lazy["wb"].chunks[0] == (1,) * 6
        computed = client.compute(lazy).result()
        workers = client.run(lambda: vapcore.library_path)
        archive.close()
    assert len(workers) == 2
    for name in vapcore.PROPERTIES:
        assert numpy.array_equal(computed[name].values.view(numpy.uint64),
                                 getattr(expected, name).view(numpy.uint64)), name
    assert numpy.isnan(computed["wb"].values).sum() == 1
