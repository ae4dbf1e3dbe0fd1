"""Another driver uses the post manager during power-on, as a card's option ROM would."""


def test_a_driver_asks_chooses_types_and_shows_progress(make_machine):
    machine = make_machine(drivers=["post_caller"]).set_timeout(5).power_on()

    machine.wait_for_text("Press Enter to go on")
    machine.press("enter").wait_for_log("caller: message box EFI_SUCCESS, answer 0")
    machine.wait_for_log("caller: popup menu EFI_NOT_READY")  # no boot options yet
    machine.wait_for_text("Enter Password")
    machine.type("abc12").press("enter").wait_for_log("caller: text entry EFI_SUCCESS, text 'abc12'")
    machine.wait_for_log("caller: bar of no steps EFI_INVALID_PARAMETER")
    machine.wait_for_log("caller: progress bar EFI_SUCCESS")
    machine.wait_for_log("caller: progress box EFI_SUCCESS, box cleared")

    machine.wait_for_text("Disabled")
    machine.press("down", "enter").wait_for_log("caller: popup menu EFI_SUCCESS, index 1")
    machine.wait_for_loader()


def test_timed_boxes_over_the_logo_stay_each_for_its_own_time(make_machine):
    machine = make_machine(drivers=["info_boxes"]).set_quiet_boot(1).set_timeout().power_on()
    # The wide box's ends stand out on both sides of the narrow one.
    wide, narrow = "Widened", "Narrow box"

    machine.wait_for_log("boxes: the logo is shown")
    logo = machine.screen()
    # The boxes' times run on while a screen is read, so each state is judged by one screenshot:
    # one taken while both boxes stand, and the first one taken after one of them went.
    for first_to_go, stays in ((wide, narrow), (narrow, wide)):
        machine.wait_for_log("both shown EFI_SUCCESS")
        machine.wait_until(lambda: showing(machine.screen(), wide, narrow), "both boxes at once")
        after = machine.wait_until(lambda: showing(machine.screen(), gone=first_to_go),
                                   f"'{first_to_go}' to go")
        assert after.find(stays), f"'{stays}' went with '{first_to_go}'"
        machine.wait_for_no_text(stays)
        machine.wait_until(lambda: not machine.screen().difference(logo), "the logo to come back")


def showing(screen, *texts, gone=None):
    """The screen, when it shows all the texts and not the gone one; else None."""
    if all(screen.find(text) for text in texts) and not (gone and screen.find(gone)):
        return screen
    return None
