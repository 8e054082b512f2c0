! Reads an .EPA file the way the EPA programs do: the file identifier and
! the variable identifiers as the fixed 8-character texts they are, the
! count and every record's values with list-directed input (a record's
! values may run over several lines), and, when the file carries them, the
! apostrophe-quoted row identifier at the end of each record's line.
!
!   epa_reader FILE ROWIDS      ROWIDS: 1 when the records carry row ids
!
! Prints what it read, one item per line: the file identifier and each
! variable identifier in brackets, the count, then per record its values
! (ES16.8) and, when present, the row identifier in brackets. Ends with
! "END <records read>".
program epa_reader
  implicit none
  character(len=1024) :: path, argument
  character(len=8) :: file_id
  character(len=8), allocatable :: ids(:)
  character(len=10) :: row_id
  real, allocatable :: values(:)
  integer :: variables, with_row_ids, status, i, records

  call get_command_argument(1, path)
  call get_command_argument(2, argument)
  read (argument, *) with_row_ids

  open (unit=10, file=trim(path), status='old', action='read')
  read (10, '(A8)') file_id
  read (10, *) variables
  allocate (ids(variables), values(variables))
  do i = 1, variables
    read (10, '(A8)') ids(i)
  end do

  write (*, '(A)') '[' // file_id // ']'
  write (*, '(I0)') variables
  do i = 1, variables
    write (*, '(A)') '[' // ids(i) // ']'
  end do

  records = 0
  do
    if (with_row_ids == 1) then
      read (10, *, iostat=status) values, row_id
    else
      read (10, *, iostat=status) values
    end if
    if (status /= 0) exit
    records = records + 1
    do i = 1, variables
      write (*, '(ES16.8)') values(i)
    end do
    if (with_row_ids == 1) write (*, '(A)') '[' // row_id // ']'
  end do
  if (.not. is_iostat_end(status)) then
    write (*, '(A, I0)') 'READ ERROR ', status
    stop 1
  end if
  write (*, '(A, I0)') 'END ', records
end program epa_reader
