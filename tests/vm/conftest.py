import pytest

from harness import Machine


@pytest.fixture
def make_machine(tmp_path):
    """Makes machines, switched off, from Machine's options; they are stopped after the test."""
    machines = []

    def make(**options):
        machines.append(Machine(tmp_path / f"machine{len(machines)}", **options))
        return machines[-1]

    yield make
    for machine in machines:
        machine.power_off()


@pytest.fixture
def machine(make_machine):
    """A factory-fresh board, switched off, with the sample loader and an empty USB stick."""
    return make_machine()
