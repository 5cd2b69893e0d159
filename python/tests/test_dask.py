"""zentrova.dask on a LocalCluster of two worker processes: exactly the single-process answers,
also when a worker dies in the middle of the job."""

import pytest

import zentrova
from conftest import BROWN, BROWN_PLAIN, LEMMAS, STOP

distributed = pytest.importorskip("distributed")
db = pytest.importorskip("dask.bag")
import zentrova.dask as zd  # noqa: E402

FILES = [str(p) for p in BROWN + BROWN_PLAIN]


@pytest.fixture(scope="module")
def client():
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       dashboard_address=None, silence_logs=50)
    with distributed.Client(cluster) as c:
        yield c
    cluster.close()


def test_cluster_word_lists_and_counts_are_the_single_process_ones(client):
    assert zd.wordlist(FILES, npartitions=5, split_every=2).most_common() == zentrova.wordlist(FILES).most_common()
    assert zd.wordlist(FILES, ngrams=2, npartitions=3) == zentrova.wordlist(FILES, ngrams=2)
    with zentrova.Lemmatiser(lemmas=LEMMAS, stop=STOP) as lem:
        assert zd.wordlist(FILES, lemmatiser=lem) == zentrova.wordlist(FILES, lemmatiser=lem)
    for by in ("file", "word"):
        got = zd.count("the/of the/run*", FILES, by=by, npartitions=4, split_every=2)
        expected = zentrova.count("the/of the/run*", FILES, by=by)
        assert got == expected and list(got) == list(expected)


def test_a_worker_killed_mid_job_is_replaced_and_the_answer_stays_exact(client, tmp_path):
    marker = str(tmp_path / "killed")

    def die_once(path):
        # The first task to get here takes its worker process down with it.
        import os
        import signal
        try:
            os.close(os.open(marker, os.O_CREAT | os.O_EXCL))
        except FileExistsError:
            return path
        os.kill(os.getpid(), signal.SIGKILL)

    paths = db.from_sequence(FILES, npartitions=6).map(die_once)
    got = zd.wordlist(paths, split_every=2)
    assert (tmp_path / "killed").exists()
    assert got.most_common() == zentrova.wordlist(FILES).most_common()
